#pragma once

#include "core/UserInteraction.h"
#include "workspace/DiscSheets.h"
#include "workspace/ProjectDocument.h"
#include "workspace/WebBrowser.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    The workspace's menu bar ("File", "Tools", "Edit", "Help", "Tech Support") and the commands
    behind its items: the project file, a DDP fileset taken as the master, the cue and PQ sheets,
    the audio settings, the manufacturer's two documents, the about box, undo and redo.
    Every item is a command item of the main window's command manager, which shows the keys and
    asks here whether an item is active: all of them only while playback is stopped, undo and
    redo only when the history can go that way. Message thread only.
*/
class WorkspaceCommands final : public juce::ApplicationCommandTarget, public juce::MenuBarModel
{
public:
    enum CommandIDs
    {
        audioSettings = 8192,
        instructions = 8193,
        about = 8194,
        techSupport = 8195,
        undo = 8196,
        redo = 8197,
        openProject = 8198,
        saveProject = 8199,
        saveProjectAs = 8200,
        openDDPFileset = 8201,
        importCueSheet = 8202,
        exportCueSheet = 8203,
        exportPQSheet = 8204
    };

    /** The documents' paths on the manufacturer's documents server. */
    static constexpr const char* instructionsPath = "/pdf/VantrellApp.pdf";
    static constexpr const char* techSupportPath = "/faq/ddp-support.asp";

    /** workspace: where the dialogs are centred and whose parents carry the command chain on;
        openDDPFileset: the workspace's own way of taking a DDP fileset as the master. */
    WorkspaceCommands (juce::Component& workspace, juce::UndoManager& undoManager, ProjectDocument& document,
                       DiscSheets& sheets, juce::AudioDeviceManager& deviceManager, WebBrowser& browser,
                       UserInteraction& ui, std::function<std::unique_ptr<juce::Component>()> makeAboutBox,
                       std::function<bool()> isPlaying, std::function<void()> openDDPFileset);
    ~WorkspaceCommands() override;

    /** Registers the commands with the manager, makes this the first target of its commands and
        lets the menus follow it. */
    void attachTo (juce::ApplicationCommandManager& managerToUse);

    //==============================================================================
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    //==============================================================================
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}

private:
    void showAudioSettings();
    void showAbout();
    void openDocument (const juce::String& path);

    juce::Component& workspace;
    juce::UndoManager& undoManager;
    ProjectDocument& document;
    DiscSheets& sheets;
    juce::AudioDeviceManager& deviceManager;
    WebBrowser& browser;
    UserInteraction& ui;
    std::function<std::unique_ptr<juce::Component>()> makeAboutBox;
    std::function<bool()> isPlaying;
    std::function<void()> openDDPFilesetAsMaster;
    juce::ApplicationCommandManager* commandManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkspaceCommands)
};

} // namespace vantrell
