#include "app/RororApplication.h"

#include "core/AppInfo.h"

namespace vantrell
{

const juce::String RororApplication::getApplicationName()    { return appName; }
const juce::String RororApplication::getApplicationVersion() { return appVersion; }

void RororApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<juce::DocumentWindow> (appName, juce::Colours::lightgrey,
                                                         juce::DocumentWindow::allButtons);
    mainWindow->centreWithSize (921, 610);
    mainWindow->setVisible (true);
}

void RororApplication::shutdown()
{
    mainWindow = nullptr;
}

void RororApplication::systemRequestedQuit()
{
    quit();
}

} // namespace vantrell
