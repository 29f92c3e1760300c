/*
 * Runs start-up and the quit path of the application. initialise installs the look, blocks in the
 * splash window's modal loop until Continue, then opens the main window. Quitting goes through
 * closeMainWindow, which lets the workspace refuse. shutdown deletes the window before the
 * settings singleton.
 */
#include "app/RororApplication.h"

#include "app/SplashDialog.h"
#include "app/SplashDialogWindow.h"
#include "app/WindowInteraction.h"
#include "core/AppInfo.h"
#include "settings/StoredSettings.h"
#include "style/TevranoLookAndFeel.h"

namespace vantrell
{

// ownInteraction must be created before interaction binds to it; the declaration order in the
// header makes sure of that.
RororApplication::RororApplication()
    : ownInteraction (std::make_unique<WindowInteraction>()), interaction (*ownInteraction)
{
}

RororApplication::RororApplication (UserInteraction& ui) : interaction (ui) {}

RororApplication::~RororApplication() = default;

const juce::String RororApplication::getApplicationName() { return appName; }
const juce::String RororApplication::getApplicationVersion() { return appVersion; }

void RororApplication::initialise (const juce::String&)
{
    TevranoLookAndFeel::install();

    SplashDialog splash;

    {
        SplashDialogWindow splashWindow;
        splashWindow.centreWithSize (487, 338);
        splashWindow.setContentNonOwned (&splash, true);
        splashWindow.setVisible (true);
        // Blocks until Continue ends the modal state. The braces destroy the splash window before
        // the main window is made, while splash, declared earlier, outlives it.
        splashWindow.runModalLoop();
    }

    mainWindow = std::make_unique<MainWindow> (interaction);
    mainWindow->setVisible (true);
}

void RororApplication::shutdown()
{
    mainWindow = nullptr;
    StoredSettings::deleteInstance();
}

void RororApplication::systemRequestedQuit()
{
    if (closeMainWindow())
        quit();
}

bool RororApplication::closeMainWindow()
{
    // With no main window, quitting is allowed straight away.
    if (mainWindow != nullptr)
    {
        if (! mainWindow->getWorkspace().canQuit())
            return false;

        mainWindow = nullptr;
    }

    return true;
}

} // namespace vantrell
