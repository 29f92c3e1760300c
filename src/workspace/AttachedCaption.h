#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/** A caption that sits to the left of its component and follows it, added to parent. */
inline std::unique_ptr<juce::Label> attachCaption (juce::Component& parent, juce::Component& target,
                                                   const juce::String& text)
{
    auto caption = std::make_unique<juce::Label> (text + " caption", text);
    caption->attachToComponent (&target, true);
    parent.addAndMakeVisible (*caption);
    return caption;
}

} // namespace vantrell
