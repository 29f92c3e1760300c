#include "app/WindowInteraction.h"
#include "workspace/WorkflowFixture.h"

#include <juce_audio_utils/juce_audio_utils.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** Two output devices that open and close without sound: enough for the device manager to
    choose, store and restore one of them. */
class TwoDummyOutputs final : public juce::AudioIODeviceType
{
public:
    TwoDummyOutputs() : AudioIODeviceType ("Test Dummy") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        // Output-only type: the input list is empty, and the two names are what the device
        // selector offers.
        return wantInputNames ? juce::StringArray() : juce::StringArray ({ "Dummy Output A", "Dummy Output B" });
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    // -1 for no device; otherwise the device's position in the name list, for example 1 for "Dummy
    // Output B".
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device == nullptr ? -1 : getDeviceNames (asInput).indexOf (device->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        // A name not in the list yields nullptr, so the manager cannot open an unknown device.
        return getDeviceNames (false).contains (outputName) ? new Device (outputName) : nullptr;
    }

private:
    class Device final : public juce::AudioIODevice
    {
    public:
        explicit Device (const juce::String& deviceName) : AudioIODevice (deviceName, "Test Dummy") {}

        juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
        juce::StringArray getInputChannelNames() override { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 512 }; }
        int getDefaultBufferSize() override { return 512; }
        juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override
        {
            // Opening only sets the flag; no audio callback is ever started.
            opened = true;
            return {};
        }
        void close() override { opened = false; }
        bool isOpen() override { return opened; }
        void start (juce::AudioIODeviceCallback*) override {}
        void stop() override {}
        bool isPlaying() override { return false; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return 512; }
        double getCurrentSampleRate() override { return 44100.0; }
        int getCurrentBitDepth() override { return 16; }
        // Bits 0 and 1 are set, so both "Left" and "Right" are reported as active.
        juce::BigInteger getActiveOutputChannels() const override { return 3; }
        juce::BigInteger getActiveInputChannels() const override { return 0; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

    private:
        bool opened = false;
    };
};

/** Runs a check on the modal window once it is up, then closes it with the escape key. */
class ModalWindowVisitor final : private juce::Timer
{
public:
    explicit ModalWindowVisitor (std::function<void (juce::Component&)> visitToRun) : visit (std::move (visitToRun))
    {
        // Polls every 20 ms; the timer keeps firing while the modal loop runs.
        startTimer (20);
    }

    bool visited = false;

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();

        // Waits until a modal component exists and is on screen.
        if (modal == nullptr || ! modal->isShowing())
            return;

        // Stopped before the visit, so the same window is not visited twice and a visit that runs
        // the message loop does not re-enter.
        stopTimer();
        visited = true;
        visit (*modal);
        // Escape closes the window, which ends the modal loop so the invoked command can return.
        modal->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }

    std::function<void (juce::Component&)> visit;
};

class Commands : public WorkflowTest
{
protected:
    void SetUp() override
    {
        WorkflowTest::SetUp();
        // Set before openWorkflow, because the window's services take this function when the
        // window is created.
        addAudioDeviceTypes = [] (juce::AudioDeviceManager& manager) {
            manager.addAudioDeviceType (std::make_unique<TwoDummyOutputs>());
        };
        openWorkflow();
    }

    juce::ApplicationCommandManager& manager() { return window->getCommandManager(); }

    /** A key press as the window's peer delivers it, with the focus on the workspace. */
    void pressKey (const juce::KeyPress& key)
    {
        // The workspace needs the focus so that the key goes to its command target and not to a
        // text editor.
        workspace().grabKeyboardFocus();
        pumpMessages (50);
        window->getPeer()->handleKeyPress (key);
        pumpMessages (100);
    }

    bool isActive (juce::CommandID id)
    {
        juce::ApplicationCommandInfo info (id);
        // A command counts as active only when some target handles it and that target has not
        // flagged it disabled.
        return manager().getTargetForCommand (id, info) != nullptr
               && (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    /** A menu's items as "name [key] on|off". */
    juce::StringArray menuItems (int index)
    {
        auto& commands = workspace().getCommands();
        const auto menu = commands.getMenuForIndex (index, commands.getMenuBarNames()[index]);
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();

            // Separators are listed as "|" so that the menu's grouping is part of the comparison.
            if (item.isSeparator)
            {
                items.add ("|");
                continue;
            }

            // The menu draws the first key of the command as the manager maps it.
            const auto keys = item.commandManager->getKeyMappings()->getKeyPressesAssignedToCommand (item.itemID);
            const auto shortcut = keys.isEmpty() ? juce::String() : keys[0].getTextDescription();
            items.add (item.text + " [" + shortcut + "] " + (item.isEnabled ? "on" : "off"));
        }

        return items;
    }
};
} // namespace

TEST_F (Commands, MenuBarItemsKeysAndActiveStates)
{
    auto& commands = workspace().getCommands();
    // The window itself hosts a menu bar component.
    EXPECT_EQ (window->getMenuBarComponent() != nullptr, true);
    EXPECT_EQ (commands.getMenuBarNames(), juce::StringArray ({ "File", "Tools", "Edit", "Help", "Tech Support" }));

    EXPECT_EQ (
        menuItems (0).joinIntoString (", "),
        "Open Project... [ctrl + O] on, Save Project [ctrl + S] on, Save Project As... [ctrl + shift + S] on, |, "
        "Open DDP Fileset... [] on, Import Cue Sheet... [] on, |, Export Cue Sheet... [] on, Export PQ "
        "Sheet... [] on");
    EXPECT_EQ (menuItems (1).joinIntoString (", "), "Audio Settings [] on");
    EXPECT_EQ (menuItems (2).joinIntoString (", "), "Undo [ctrl + Z] off, Redo [ctrl + shift + Z] off");
    EXPECT_EQ (menuItems (3).joinIntoString (", "), "Instructions [ctrl + H] on, About [] on");
    EXPECT_EQ (menuItems (4).joinIntoString (", "), "Tech Support [] on");
    // Index 5 lies past the five menus and gives an empty menu.
    EXPECT_TRUE (menuItems (5).isEmpty());

    // Names, descriptions and keys as the command manager knows them, in the registered order.
    juce::Array<juce::CommandID> ids;
    commands.getAllCommands (ids);
    // Listed in registration order, which is not numeric order.
    EXPECT_EQ (ids, juce::Array<juce::CommandID> (
                        { 8198, 8199, 8200, 8201, 8202, 8203, 8204, 8192, 8193, 8194, 8196, 8197, 8195 }));

    const std::pair<int, const char*> descriptions[] = {
        { 8198, "File|Open Project...|Open a project file|ctrl + O" },
        { 8199, "File|Save Project|Save the project to its file|ctrl + S" },
        { 8200, "File|Save Project As...|Save the project to a new file|ctrl + shift + S" },
        { 8201, "File|Open DDP Fileset...|Open a DDP fileset as the master|" },
        { 8202, "File|Import Cue Sheet...|Read a cue sheet with its audio files as the project|" },
        { 8203, "File|Export Cue Sheet...|Write the project as a cue sheet with its disc image|" },
        { 8204, "File|Export PQ Sheet...|Write the PQ sheet of the master as a PDF|" },
        { 8192, "General|Audio Settings|Change audio settings|" },
        { 8193, "General|Instructions|Download Instruction Pdf|ctrl + H" },
        { 8194, "General|About|Show about box|" },
        { 8195, "General|Tech Support|Download Tech Support Pdf|" },
        { 8196, "General|Undo|Undoes the last operation.|ctrl + Z" },
        { 8197, "General|Redo|Redoes the last operation.|ctrl + shift + Z, ctrl + Y" },
    };

    // Each entry reads category|short name|description|keys, with the keys joined by ", ".
    for (auto& [id, expected] : descriptions)
    {
        auto* info = manager().getCommandForID (id);
        ASSERT_NE (info, nullptr) << id;
        juce::StringArray keys;
        for (auto& key : manager().getKeyMappings()->getKeyPressesAssignedToCommand (id))
            keys.add (key.getTextDescription());

        EXPECT_EQ (info->categoryName + "|" + info->shortName + "|" + info->description + "|"
                       + keys.joinIntoString (", "),
                   expected);
    }
}

TEST_F (Commands, UndoAndRedoByTheirKeys)
{
    auto& title = editor ("albumTitleEditor");
    enter ("albumTitleEditor", "First");
    // Moving the caret makes the second entry append, so the title holds two separate undoable
    // edits.
    title.moveCaretToEnd();
    enter ("albumTitleEditor", " and Second");
    ASSERT_EQ (workspace().getProject().discTitle, "First and Second");
    EXPECT_TRUE (isActive (WorkspaceCommands::undo));
    EXPECT_FALSE (isActive (WorkspaceCommands::redo));

    // commandModifier is ctrl on Windows and Linux and cmd on macOS, matching the "ctrl" shown in
    // the menus.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    pressKey (juce::KeyPress ('z', ctrl, 0));
    EXPECT_EQ (workspace().getProject().discTitle, "First");
    EXPECT_EQ (title.getText(), "First");
    EXPECT_TRUE (isActive (WorkspaceCommands::redo));

    pressKey (juce::KeyPress ('z', ctrl, 0));
    // The second undo reaches the empty title and leaves nothing more to undo.
    EXPECT_EQ (workspace().getProject().discTitle, "");
    EXPECT_FALSE (isActive (WorkspaceCommands::undo));

    // Nothing left to undo: the key does nothing.
    pressKey (juce::KeyPress ('z', ctrl, 0));
    EXPECT_EQ (workspace().getProject().discTitle, "");

    // Both ctrl+shift+Z and ctrl+Y are mapped to redo; each is used once here.
    pressKey (juce::KeyPress ('z', ctrl | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (workspace().getProject().discTitle, "First");
    pressKey (juce::KeyPress ('y', ctrl, 0));
    EXPECT_EQ (workspace().getProject().discTitle, "First and Second");
    EXPECT_FALSE (isActive (WorkspaceCommands::redo));
}

TEST_F (Commands, DocumentsOpenOnTheDocumentsServer)
{
    // Without a documents server of its own the manufacturer's built-in one is used.
    manager().invokeDirectly (WorkspaceCommands::techSupport, false);
    ASSERT_EQ (browser.opened.size(), 1);
    EXPECT_EQ (browser.opened[0], "https://www.zamun-discs.example/faq/ddp-support.asp");

    // The stored address ends in "/", yet the opened addresses have a single slash between the
    // server and the path.
    StoredSettings::getInstance()->getProperties().setValue ("documentserver", standin.serverAddress() + "/");
    // ctrl+H is the Instructions key and opens the instruction PDF.
    pressKey (juce::KeyPress ('h', juce::ModifierKeys::commandModifier, 0));
    manager().invokeDirectly (WorkspaceCommands::techSupport, false);

    ASSERT_EQ (browser.opened.size(), 3);
    EXPECT_EQ (browser.opened[1], standin.serverAddress() + "/pdf/VantrellApp.pdf");
    EXPECT_EQ (browser.opened[2], standin.serverAddress() + "/faq/ddp-support.asp");

    // The stand-in serves both: a PDF and a page.
    juce::MemoryBlock pdf;
    ASSERT_TRUE (juce::URL (browser.opened[1]).readEntireBinaryStream (pdf));
    EXPECT_TRUE (pdf.toString().startsWith ("%PDF-"));
    EXPECT_TRUE (juce::URL (browser.opened[2]).readEntireTextStream().contains ("DDP upload support"));

    // A desktop without a browser: the customer learns where the document is.
    browser.canOpen = false;
    ui.answer ("OK");
    manager().invokeDirectly (WorkspaceCommands::instructions, false);
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1],
               "Error!|The document could not be opened in a web browser. You can find it at " + standin.serverAddress()
                   + "/pdf/VantrellApp.pdf.");
}

TEST_F (Commands, AboutBoxInItsDialogCentredOnTheWorkspace)
{
    juce::String title;
    juce::Point<int> centre;
    juce::Colour background;
    ModalWindowVisitor visitor ([&] (juce::Component& modal) {
        title = modal.getName();
        centre = modal.getScreenBounds().getCentre();
        // If the modal is not a DialogWindow, the background stays default and the colour check
        // fails.
        if (auto* dialog = dynamic_cast<juce::DialogWindow*> (&modal))
            background = dialog->getBackgroundColour();
    });

    manager().invokeDirectly (WorkspaceCommands::about, false);
    EXPECT_TRUE (visitor.visited);
    EXPECT_EQ (title, "About");
    // The About dialog is centred on the workspace, not on the screen.
    EXPECT_EQ (centre, workspace().getScreenBounds().getCentre());
    EXPECT_EQ (background, juce::Colour (0xfff0f0f0));
}

TEST_F (Commands, TheChosenAudioDeviceSurvivesARestart)
{
    auto& devices = workspace().getAudioDeviceManager();
    ASSERT_NE (devices.getCurrentAudioDevice(), nullptr);
    // getDefaultDeviceIndex returns 0, so the first dummy output is opened at start.
    EXPECT_EQ (devices.getCurrentAudioDevice()->getName(), "Dummy Output A");

    juce::String title;
    ModalWindowVisitor visitor ([&] (juce::Component& modal) {
        title = modal.getName();
        auto* dialog = dynamic_cast<juce::DialogWindow*> (&modal);
        ASSERT_NE (dialog, nullptr);
        auto* selector = dynamic_cast<juce::AudioDeviceSelectorComponent*> (dialog->getContentComponent());
        ASSERT_NE (selector, nullptr);
        // The selector is laid out 500 pixels wide inside the dialog.
        EXPECT_EQ (selector->getWidth(), 500);

        // The output device's list, as the customer opens and picks it.
        std::function<juce::ComboBox*(juce::Component&)> findDeviceList = [&] (juce::Component& c) -> juce::ComboBox* {
            // The output list is recognised by its second item, "Dummy Output B", with item id 2.
            if (auto* box = dynamic_cast<juce::ComboBox*> (&c);
                box != nullptr && box->indexOfItemId (2) >= 0 && box->getItemText (1) == "Dummy Output B")
                return box;
            for (auto* child : c.getChildren())
                if (auto* found = findDeviceList (*child))
                    return found;
            return nullptr;
        };

        auto* list = findDeviceList (*selector);
        ASSERT_NE (list, nullptr);
        // A synchronous notification switches the device before the visitor presses escape.
        list->setSelectedItemIndex (1, juce::sendNotificationSync);
    });

    manager().invokeDirectly (WorkspaceCommands::audioSettings, false);
    ASSERT_TRUE (visitor.visited);
    EXPECT_EQ (title, "Audio Settings");
    EXPECT_EQ (devices.getCurrentAudioDevice()->getName(), "Dummy Output B");
    // The choice is written to the stored settings at once, not only when the window closes.
    EXPECT_TRUE (
        StoredSettings::getInstance()->getProperties().getValue ("audioDeviceState").contains ("Dummy Output B"));

    // A new start opens the stored device.
    window = nullptr;
    StoredSettings::deleteInstance();
    openWorkflow();
    ASSERT_NE (workspace().getAudioDeviceManager().getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (workspace().getAudioDeviceManager().getCurrentAudioDevice()->getName(), "Dummy Output B");
}
