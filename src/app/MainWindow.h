#pragma once

#include "core/UserInteraction.h"
#include "workspace/MainComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    The application's one document window: native title bar, a resize corner, 800 x 600 at the
    least, centred at 921 x 610 on the first run and where it was left on later runs (already
    while the workspace asks its first question). It owns the tooltip window, the command
    manager and the workspace, whose commands it registers and whose menu bar it shows.
    Message thread.
*/
class MainWindow final : public juce::DocumentWindow
{
public:
    /** The workspace reaches outside the window through services. */
    explicit MainWindow (const WorkspaceServices& services);

    /** ui carries every message box of the workspace; everything else is the desktop's own. */
    explicit MainWindow (UserInteraction& ui);

    /** Saves the window's state under "lastMainWindowPos" before the workspace goes. */
    ~MainWindow() override;

    /** Takes the application's quit path, as the system's quit request does. */
    void closeButtonPressed() override;

    MainComponent& getWorkspace() const;
    juce::ApplicationCommandManager& getCommandManager() const noexcept { return *commandManager; }

private:
    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace vantrell
