/*
 * Builds the document window around a MainComponent, with the application's commands registered in
 * the window's own command manager and its key mappings listening for shortcuts. The window state
 * is restored from the stored settings at construction and saved back in the destructor.
 */
#include "app/MainWindow.h"

#include "core/AppInfo.h"
#include "settings/StoredSettings.h"

namespace vantrell
{

MainWindow::MainWindow (UserInteraction& ui)
    : DocumentWindow (appName, juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, true)
{
    commandManager = std::make_unique<juce::ApplicationCommandManager>();

    setResizable (true, true);
    setResizeLimits (800, 600, 32768, 32768);
    setUsingNativeTitleBar (true);
    centreWithSize (921, 610);

    auto workspace = std::make_unique<MainComponent> (ui);

    // Commands are registered only when an application object exists.
    if (auto* application = juce::JUCEApplication::getInstance())
        commandManager->registerAllCommandsForTarget (application);

    addKeyListener (commandManager->getKeyMappings());
    // With false, the window keeps its own size instead of following the workspace's size.
    setContentOwned (workspace.release(), false);

    // getWorkspace works only once the content has been set, so this call must come after it.
    getWorkspace().updateWindowTitle();

    // An empty or unusable state (the first run) leaves the centred default.
    restoreWindowStateFromString (StoredSettings::getInstance()->getString (SettingID::lastMainWindowPos));

    setVisible (true);
}

MainWindow::~MainWindow()
{
    // The menu bar and key listener go while the command manager still exists. The state is saved
    // before the content is cleared, and the manager is deleted last.
    setMenuBar (nullptr);
    removeKeyListener (commandManager->getKeyMappings());
    StoredSettings::getInstance()->set (SettingID::lastMainWindowPos, getWindowStateAsString());
    clearContentComponent();
    commandManager = nullptr;
}

void MainWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplication::getInstance())
        application->systemRequestedQuit();
}

MainComponent& MainWindow::getWorkspace() const
{
    auto* workspace = dynamic_cast<MainComponent*> (getContentComponent());
    jassert (workspace != nullptr);
    return *workspace;
}

} // namespace vantrell
