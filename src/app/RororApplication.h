#pragma once

#include "app/MainWindow.h"
#include "core/UserInteraction.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    The application object: installs the look, shows the splash window modally, then the main
    window; quitting asks the workspace first. Only one instance runs at a time. Message thread.
*/
class RororApplication final : public juce::JUCEApplication
{
public:
    /** Talks to the user through JUCE windows. */
    RororApplication();

    /** Talks to the user through ui (tests answer from a script). */
    explicit RororApplication (UserInteraction& ui);

    ~RororApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return false; }

    /** Look, modal splash, main window; the command line is ignored. */
    void initialise (const juce::String& commandLine) override;

    /** Deletes the main window (no question asked), then the settings, which writes them. */
    void shutdown() override;

    /** The quit path: the workspace may refuse; otherwise the window goes and the loop ends. */
    void systemRequestedQuit() override;

    /** A second start is not handled: the running instance carries on as it was. */
    void anotherInstanceStarted (const juce::String&) override {}

    /** The first two steps of the quit path: asks the workspace's canQuit, and when it agrees
        deletes the main window (which saves its state). True when the application may end. */
    bool closeMainWindow();

    MainWindow* getMainWindow() const noexcept { return mainWindow.get(); }

private:
    std::unique_ptr<UserInteraction> ownInteraction;
    UserInteraction& interaction;
    std::unique_ptr<DiscDriveDialogs> discDrives; ///< outlives the window that hosts its dialogs
    std::unique_ptr<MainWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RororApplication)
};

} // namespace vantrell
