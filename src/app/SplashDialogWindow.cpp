#include "app/SplashDialogWindow.h"

#include "core/AppInfo.h"

namespace vantrell
{

SplashDialogWindow::SplashDialogWindow() : ResizableWindow (appName, juce::Colour (0xffffffff), true) {}

SplashDialogWindow::~SplashDialogWindow()
{
    // The splash content belongs to the start-up routine, not to this window.
    clearContentComponent();
}

} // namespace vantrell
