/*
 * Serves the workspace's menu and keyboard commands through a JUCE ApplicationCommandManager, and
 * builds the menu bar from them. attachTo registers the commands, makes this object the first
 * target and watches the manager. getAllCommands lists the IDs, getCommandInfo names them, binds
 * keys and enables them, and perform routes each one to the project document, the disc sheets, the
 * undo history, a hosted dialog or the web browser. Every command is inactive while the isPlaying
 * callback reports playback. Undo and redo also need a step in the history.
 */
#include "workspace/WorkspaceCommands.h"

#include "settings/StoredSettings.h"
#include "workspace/HostedDialog.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace vantrell
{

// Only references are stored, so the component, history, document, sheets, device manager, browser
// and interaction passed in must outlive this object. isPlaying is called on every getCommandInfo,
// and openDDPFilesetAsMaster is called by perform.
WorkspaceCommands::WorkspaceCommands (juce::Component& workspaceComponent, juce::UndoManager& history,
                                      ProjectDocument& projectDocument, DiscSheets& discSheets,
                                      juce::AudioDeviceManager& devices, WebBrowser& browserToUse,
                                      UserInteraction& uiToUse,
                                      std::function<std::unique_ptr<juce::Component>()> aboutBoxMaker,
                                      std::function<bool()> playing, std::function<void()> openFileset)
    : workspace (workspaceComponent), undoManager (history), document (projectDocument), sheets (discSheets),
      deviceManager (devices), browser (browserToUse), ui (uiToUse), makeAboutBox (std::move (aboutBoxMaker)),
      isPlaying (std::move (playing)), openDDPFilesetAsMaster (std::move (openFileset))
{
}

WorkspaceCommands::~WorkspaceCommands()
{
    // The first target is cleared only while it is still this object, so a target another owner
    // set after attachTo is left in place.
    if (commandManager != nullptr && commandManager->getFirstCommandTarget (0) == this)
        commandManager->setFirstCommandTarget (nullptr);

    // This stops the menu bar model from listening to the manager, so the manager cannot reach
    // this object once it is destroyed.
    setApplicationCommandManagerToWatch (nullptr);
}

void WorkspaceCommands::attachTo (juce::ApplicationCommandManager& managerToUse)
{
    commandManager = &managerToUse;
    // Registering comes first, so the manager already holds every command's info and keys when
    // this target becomes the first one and menus are built.
    commandManager->registerAllCommandsForTarget (this);

    // The target is no component, so the manager could not find it from the keyboard focus.
    commandManager->setFirstCommandTarget (this);
    setApplicationCommandManagerToWatch (commandManager);
}

//==============================================================================
juce::ApplicationCommandTarget* WorkspaceCommands::getNextCommandTarget()
{
    // Commands not handled here go on to the nearest ancestor of the workspace component that is
    // itself a command target, or to none.
    return workspace.findParentComponentOfClass<juce::ApplicationCommandTarget>();
}

void WorkspaceCommands::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // There are thirteen IDs, and each one has a case in both getCommandInfo and perform.
    commands.addArray ({ openProject, saveProject, saveProjectAs, openDDPFileset, importCueSheet, exportCueSheet,
                         exportPQSheet, audioSettings, instructions, about, undo, redo, techSupport });
}

void WorkspaceCommands::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // Playback is asked about once per call, and the result gates every command below.
    const auto stopped = ! isPlaying();
    // This is Cmd on macOS and Ctrl elsewhere, so 's' with it and Shift gives Shift+Cmd+S or
    // Shift+Ctrl+S for Save As.
    const auto command = juce::ModifierKeys::commandModifier;

    switch (commandID)
    {
        case openProject:
            result.setInfo ("Open Project...", "Open a project file", "File", 0);
            result.addDefaultKeypress ('o', command);
            result.setActive (stopped);
            break;

        case saveProject:
            result.setInfo ("Save Project", "Save the project to its file", "File", 0);
            result.addDefaultKeypress ('s', command);
            result.setActive (stopped);
            break;

        case saveProjectAs:
            result.setInfo ("Save Project As...", "Save the project to a new file", "File", 0);
            result.addDefaultKeypress ('s', command | juce::ModifierKeys::shiftModifier);
            result.setActive (stopped);
            break;

        case openDDPFileset:
            result.setInfo ("Open DDP Fileset...", "Open a DDP fileset as the master", "File", 0);
            result.setActive (stopped);
            break;

        case importCueSheet:
            result.setInfo ("Import Cue Sheet...", "Read a cue sheet with its audio files as the project", "File", 0);
            result.setActive (stopped);
            break;

        case exportCueSheet:
            result.setInfo ("Export Cue Sheet...", "Write the project as a cue sheet with its disc image", "File", 0);
            result.setActive (stopped);
            break;

        case exportPQSheet:
            result.setInfo ("Export PQ Sheet...", "Write the PQ sheet of the master as a PDF", "File", 0);
            result.setActive (stopped);
            break;

        case audioSettings:
            result.setInfo ("Audio Settings", "Change audio settings", "General", 0);
            result.setActive (stopped);
            break;

        case instructions:
            result.setInfo ("Instructions", "Download Instruction Pdf", "General", 0);
            result.addDefaultKeypress ('h', command);
            result.setActive (stopped);
            break;

        case about:
            result.setInfo ("About", "Show about box", "General", 0);
            result.setActive (stopped);
            break;

        case techSupport:
            result.setInfo ("Tech Support", "Download Tech Support Pdf", "General", 0);
            result.setActive (stopped);
            break;

        case undo:
            result.setInfo ("Undo", "Undoes the last operation.", "General", 0);
            result.addDefaultKeypress ('z', command);
            // An empty history keeps Undo greyed out even when playback is stopped.
            result.setActive (stopped && undoManager.canUndo());
            break;

        case redo:
            result.setInfo ("Redo", "Redoes the last operation.", "General", 0);
            result.addDefaultKeypress ('z', command | juce::ModifierKeys::shiftModifier);
            // Redo answers to both Cmd/Ctrl+Shift+Z and Cmd/Ctrl+Y.
            result.addDefaultKeypress ('y', command);
            result.setActive (stopped && undoManager.canRedo());
            break;

        // An ID that is not listed leaves the result untouched.
        default: break;
    }
}

bool WorkspaceCommands::perform (const InvocationInfo& info)
{
    // Each listed ID returns true after its call has returned, whatever that call achieved. Any
    // other ID returns false.
    switch (info.commandID)
    {
        case openProject: document.open(); return true;
        case saveProject: document.save(); return true;
        case saveProjectAs: document.saveAs(); return true;
        case openDDPFileset: openDDPFilesetAsMaster(); return true;
        case importCueSheet: sheets.importCueSheet(); return true;
        case exportCueSheet: sheets.exportCueSheet(); return true;
        case exportPQSheet: sheets.exportPQSheet(); return true;
        case audioSettings: showAudioSettings(); return true;
        // Instructions and Tech Support differ only in the path appended to the document server.
        case instructions: openDocument (instructionsPath); return true;
        case about: showAbout(); return true;
        case techSupport: openDocument (techSupportPath); return true;
        case undo: undoManager.undo(); return true;
        case redo: undoManager.redo(); return true;
        default: return false;
    }
}

//==============================================================================
juce::StringArray WorkspaceCommands::getMenuBarNames() { return { "File", "Tools", "Edit", "Help", "Tech Support" }; }

juce::PopupMenu WorkspaceCommands::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    // Before attachTo there is no manager to take the items from, so every menu comes out empty.
    if (commandManager == nullptr)
        return menu;

    // Each item takes its name, its keypress and its enabled state from the manager's registered
    // info.
    const auto add = [&] (std::initializer_list<juce::CommandID> items) {
        for (auto id : items)
            menu.addCommandItem (commandManager, id);
    };

    // Each index matches a position in getMenuBarNames: 0 File, 1 Tools, 2 Edit, 3 Help, 4 Tech
    // Support.
    switch (topLevelMenuIndex)
    {
        case 0:
            add ({ openProject, saveProject, saveProjectAs });
            menu.addSeparator();
            add ({ openDDPFileset, importCueSheet });
            menu.addSeparator();
            add ({ exportCueSheet, exportPQSheet });
            break;
        case 1: add ({ audioSettings }); break;
        case 2: add ({ undo, redo }); break;
        case 3: add ({ instructions, about }); break;
        case 4: add ({ techSupport }); break;
        default: break;
    }

    return menu;
}

//==============================================================================
void WorkspaceCommands::showAudioSettings()
{
    // The selector allows no input channels and exactly two output channels. It shows no MIDI,
    // does not pair the channels as stereo, and keeps its advanced options.
    juce::AudioDeviceSelectorComponent selector (deviceManager, 0, 0, 2, 2, false, false, false, false);
    selector.setSize (500, 450);
    runHostedDialog ("Audio Settings", selector, workspace);

    // The device state is read after runHostedDialog returns, so whatever the selector left set is
    // stored.
    auto& settings = *StoredSettings::getInstance();
    const auto state = deviceManager.createStateXml();
    // A manager with no state to give stores an empty string.
    settings.set (SettingID::audioDeviceState, state != nullptr ? state->toString() : juce::String());
    // This writes the settings file now instead of waiting for a later save.
    settings.getProperties().saveIfNeeded();
}

void WorkspaceCommands::showAbout()
{
    // An empty maker, or a maker that returns null, shows nothing.
    if (auto aboutBox = makeAboutBox != nullptr ? makeAboutBox() : nullptr)
        runHostedDialog ("About", *aboutBox, workspace);
}

void WorkspaceCommands::openDocument (const juce::String& path)
{
    const auto server = StoredSettings::documentServer();

    // With no document server configured, the command does nothing and shows no message.
    if (server.isEmpty())
        return;

    // The two parts are joined as they are, so one of them must supply the separator between them.
    const auto address = server + path;

    // The failure message carries the full address, so the customer can still reach the document
    // by hand.
    if (! browser.open (juce::URL (address)))
        showError (ui, "The document could not be opened in a web browser. You can find it at " + address + ".");
}

} // namespace vantrell
