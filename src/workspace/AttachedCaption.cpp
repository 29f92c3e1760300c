/*
 * Makes a Label that captions another component and gives the caller ownership; letting the
 * pointer go deletes the label.
 */
#include "workspace/AttachedCaption.h"

namespace vantrell
{

std::unique_ptr<juce::Label> attachCaption (juce::Component& parent, juce::Component& target, const juce::String& text)
{
    auto caption = std::make_unique<juce::Label> (text + " caption", text);
    caption->attachToComponent (&target, true);
    parent.addAndMakeVisible (*caption);
    return caption;
}

} // namespace vantrell
