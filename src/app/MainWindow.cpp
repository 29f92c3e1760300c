#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "core/AppInfo.h"
#include "settings/StoredSettings.h"

namespace vantrell
{

MainWindow::MainWindow (UserInteraction& ui) : MainWindow (WorkspaceServices { ui }) {}

MainWindow::MainWindow (const WorkspaceServices& services)
    : DocumentWindow (appName, juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, true)
{
    commandManager = std::make_unique<juce::ApplicationCommandManager>();

    setResizable (true, true);
    setResizeLimits (800, 600, 32768, 32768);
    setUsingNativeTitleBar (true);
    centreWithSize (921, 610);

    // Placed before the workspace asks for the master type, so that the question opens where the
    // window will be. An empty or unusable state (the first run) leaves the centred default.
    restoreWindowStateFromString (StoredSettings::getInstance()->getString (SettingID::lastMainWindowPos));

    // The about box belongs to the application; the workspace only shows it.
    auto servicesWithAbout = services;
    servicesWithAbout.makeAboutBox = [] { return std::make_unique<AboutDialog>(); };
    auto workspace = std::make_unique<MainComponent> (servicesWithAbout);
    auto& commands = workspace->getCommands();
    commands.attachTo (*commandManager);

    if (auto* application = juce::JUCEApplication::getInstance())
        commandManager->registerAllCommandsForTarget (application);

    addKeyListener (commandManager->getKeyMappings());
    setContentOwned (workspace.release(), false);
    setMenuBar (&commands);

    getWorkspace().updateWindowTitle();
    setVisible (true);
}

MainWindow::~MainWindow()
{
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
