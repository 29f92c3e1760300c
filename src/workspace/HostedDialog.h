#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/** Shows content (not owned, at its own size) in a modal dialog window with the given title, the
    dialogs' light background, centred on centreAround, closed by its close button or the
    escape key, not resizable; returns once the window is gone. Message thread. */
void runHostedDialog (const juce::String& title, juce::Component& content, juce::Component& centreAround);

} // namespace vantrell
