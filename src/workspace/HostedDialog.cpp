/*
 * Runs caller-owned content in a modal, non-resizable JUCE dialog centred on a given component.
 */
#include "workspace/HostedDialog.h"

namespace vantrell
{

void runHostedDialog (const juce::String& title, juce::Component& content, juce::Component& centreAround)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colour (0xfff0f0f0);
    // The window never deletes the content, so the caller keeps it alive.
    options.content.setNonOwned (&content);
    options.componentToCentreAround = &centreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.runModal();
}

} // namespace vantrell
