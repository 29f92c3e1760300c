#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/** A caption that sits to the left of target and follows it, added to parent. Message thread. */
std::unique_ptr<juce::Label> attachCaption (juce::Component& parent, juce::Component& target, const juce::String& text);

} // namespace vantrell
