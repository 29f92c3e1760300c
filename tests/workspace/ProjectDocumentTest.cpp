/*
 * Drives the project window the way a customer does, through menu commands and key presses
 * delivered to the window's peer, against real audio files in the fixture's folder. Each helper
 * leaves the workflow in a known state for the next one: loadTwoSongs fills Step 1, savedDisc
 * titles and saves that disc, and reopenInNewWindow builds a fresh window that opens a file.
 * Dialog answers and file-chooser results are queued on ui before the action that shows them, so
 * the order of those calls must follow the order in which the boxes appear. The window title,
 * ending in " * " while there are unsaved changes, is the main signal the tests read.
 */
#include "support/ExternalTool.h"
#include "support/FileContents.h"
#include "workspace/WorkflowFixture.h"

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// The stateLine() text expected once a disc is loaded and editable; it is compared whole.
constexpr const char* loadedState = "on Burn Test CD on on editable";
// The client fields handed to the Step 1 form and to the upload form; the second value names the
// incoming folder that the upload test counts.
const juce::StringArray demoCustomer { "DEMO-1001", "Q-2002" };

/** The project file's window through its menus and keys, against audio files of a real folder. */
class ProjectDocumentTest : public WorkflowTest
{
protected:
    /** Selects the item as the menu bar does: the command behind the item of that name. */
    void chooseMenuItem (const juce::String& menuName, const juce::String& itemText)
    {
        // Finds the menu by its name on the menu bar. An ASSERT inside this helper only returns
        // from the helper, so the calling test carries on after a failure here.
        auto& commands = workspace().getCommands();
        const auto index = commands.getMenuBarNames().indexOf (menuName);
        ASSERT_GE (index, 0) << menuName;
        const auto menu = commands.getMenuForIndex (index, menuName);

        // The iterator is built without recursion, so only the menu's top-level items are
        // searched; an item inside a submenu would not be found.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            if (auto& item = it.getItem(); item.text == itemText)
            {
                ASSERT_TRUE (item.isEnabled) << itemText;
                // Marks the call as coming from a menu, so the command target sees the same
                // invocation the menu bar would send.
                juce::ApplicationCommandTarget::InvocationInfo info (item.itemID);
                info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
                // The second argument asks for a synchronous invoke, so the command has run before
                // the pump lets any messages it posted run too.
                ASSERT_TRUE (item.commandManager->invoke (info, false)) << itemText;
                pumpMessages (50);
                return;
            }
        }

        // Reached only when no top-level item's text matched exactly.
        FAIL() << "no item " << itemText << " in " << menuName;
    }

    /** A key press as the window's peer delivers it, with the focus on the workspace. */
    void pressKey (int key, juce::ModifierKeys modifiers)
    {
        // Focus moves to the workspace first so that the key reaches its key mappings rather than
        // whatever component held the focus before.
        workspace().grabKeyboardFocus();
        pumpMessages (50);
        // Going through the peer sends the key down the same path real keyboard input takes,
        // including the command manager's key mappings.
        window->getPeer()->handleKeyPress (juce::KeyPress (key, modifiers, 0));
        pumpMessages (100);
    }

    // commandModifier is Ctrl on Windows and Linux and Cmd on macOS, so the same tests stand for
    // both.
    static juce::ModifierKeys ctrl() { return juce::ModifierKeys::commandModifier; }

    juce::String title() { return window->getName(); }

    /** Two songs in "audio", loaded through Step 1 as the customer does. */
    void loadTwoSongs()
    {
        // The audio folder must exist before the tones are written into it.
        audio.createDirectory();
        // At 588 sample frames per CD frame, the first song is 588 * 75 * 3 samples, which is 225
        // frames or three seconds. The second is two seconds plus 100 samples, so its length is
        // not a whole number of frames.
        scriptLoadFiles (
            { makeCDTone (audio.getChildFile ("First Song.wav"), 588 * 75 * 3),
              makeTone (audio.getChildFile ("Second Song.flac"), 588 * 75 * 2 + 100, "-r 44100 -c 2 -b 16") },
            demoCustomer);
        click ("startButton");
        // Two songs give three rows here; later tests index rows[0] and the JSON's rows[1] on that
        // layout.
        ASSERT_EQ (workspace().getProject().rows.size(), 3u);
    }

    /** A disc loaded, titled and saved as "projects/My Disc.json"; returns the project file. */
    juce::File savedDisc()
    {
        loadTwoSongs();
        enter ("albumTitleEditor", "Night Songs");
        projects.createDirectory();
        // The chooser gets a name without an extension; the save adds ".json", which is why the
        // returned path has it.
        ui.chooseNext ({ projects.getChildFile ("My Disc") });
        chooseMenuItem ("File", "Save Project As...");
        // Returns the expected path without checking it; callers rely on the save having written
        // it.
        return projects.getChildFile ("My Disc.json");
    }

    /** A second window, as after a restart, that opens the file through Ctrl+O. */
    void reopenInNewWindow (const juce::File& file)
    {
        // The old window is destroyed before the new one opens, as after a restart, so nothing
        // carries over but the file on disk.
        window = nullptr;
        openWorkflow();
        // The chooser result is queued before Ctrl+O, which asks for it.
        ui.chooseNext ({ file });
        pressKey ('o', ctrl());
    }

    // Both folders sit side by side under the fixture's folder, so the saved project names its
    // audio as "../audio".
    juce::File audio = folder / "audio";
    juce::File projects = folder / "projects";
};
} // namespace

TEST_F (ProjectDocumentTest, SaveAsEditSaveUndoAndReopenThroughTheMenusAndKeys)
{
    openWorkflow();
    EXPECT_EQ (title(), "Zamun Vantrell App");
    loadTwoSongs();
    EXPECT_EQ (title(), "Untitled * - Zamun Vantrell App");

    enter ("albumTitleEditor", "Night Songs");
    projects.createDirectory();
    // The save box proposes "Night Songs.json" from the album title, but the queued answer picks
    // "My Disc" instead.
    ui.chooseNext ({ projects.getChildFile ("My Disc") }); // the extension is added
    chooseMenuItem ("File", "Save Project As...");

    ASSERT_FALSE (ui.fileRequests.empty());
    EXPECT_EQ (ui.fileRequests.back().title, "Save Project As");
    EXPECT_TRUE (ui.fileRequests.back().save);
    // The proposed file name is built from the album title entered above.
    EXPECT_EQ (ui.fileRequests.back().initialLocation.getFileName(), "Night Songs.json");
    const auto file = projects.getChildFile ("My Disc.json");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (title(), "My Disc - Zamun Vantrell App");

    // The audio is named relative to the project, so the two folders can move together.
    const auto saved = juce::JSON::parse (file);
    // rows[1] is the first song's row; the folder is stored relative to the project file.
    EXPECT_EQ (saved["rows"][1]["folder"].toString(), "../audio");
    EXPECT_EQ (saved["discTitle"].toString(), "Night Songs");

    // An edit marks the title; Ctrl+S saves to the same file; undoing back to the saved state
    // is no change, redoing is one.
    ui.answer ("No"); // not for every track
    // Entering a performer asks whether to apply it to every track, which the queued "No" answers.
    enter ("performerEditor", "The Band");
    // Waits up to 2000 ms for the title to gain its star, because the change arrives through the
    // message loop.
    pumpUntil ([this] { return title().contains ("*"); }, 2000);
    EXPECT_EQ (title(), "My Disc * - Zamun Vantrell App");
    const auto requestsBefore = ui.fileRequests.size();
    pressKey ('s', ctrl());
    // No new chooser request shows that Ctrl+S reused the file already named rather than asking
    // again.
    EXPECT_EQ (ui.fileRequests.size(), requestsBefore);
    EXPECT_EQ (title(), "My Disc - Zamun Vantrell App");
    EXPECT_EQ (juce::JSON::parse (file)["discPerformer"].toString(), "The Band");

    // Undo moves away from the state that was saved, so the title shows the star again.
    pressKey ('z', ctrl());
    pumpUntil ([this] { return title().contains ("*"); }, 2000);
    EXPECT_EQ (workspace().getProject().discPerformer, "");
    EXPECT_EQ (title(), "My Disc * - Zamun Vantrell App");
    // Ctrl+Shift+Z redoes the edit, which returns to the saved state, so the star goes.
    pressKey ('z', juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier));
    pumpUntil ([this] { return ! title().contains ("*"); }, 2000);
    EXPECT_EQ (title(), "My Disc - Zamun Vantrell App");

    // Snapshot of the disc on screen, compared against what the new window loads from the file.
    const auto before = projectJSON();
    reopenInNewWindow (file);
    EXPECT_EQ (ui.fileRequests.back().title, "Open Project");
    EXPECT_EQ (ui.fileRequests.back().patterns, "*.json");
    EXPECT_EQ (projectJSON(), before);
    EXPECT_EQ (title(), "My Disc - Zamun Vantrell App");
    EXPECT_EQ (editor ("albumTitleEditor").getText(), "Night Songs");
    EXPECT_EQ (editor ("performerEditor").getText(), "The Band");
    EXPECT_EQ (stateLine(), loadedState);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (ProjectDocumentTest, AReopenedProjectUploadsAfterTheCustomerIsNamedInStepThree)
{
    openWorkflow();
    const auto file = savedDisc();
    reopenInNewWindow (file);

    // Answers in the order the upload shows its boxes: a first "Ok", the client form filled with
    // demoCustomer and confirmed, then "OK".
    ui.answer ("Ok").fillIn (demoCustomer, {}, "Ok").answer ("OK");
    click ("uploadButton");

    EXPECT_TRUE (workspace().getWorkflow().isUploadCompleted());
    EXPECT_EQ (ui.boxes.back().title, "Success!");
    EXPECT_EQ (ui.forms.back().box.title, "Client Information");
    EXPECT_EQ (workspace().getProject().discTitle, "Night Songs");
    // Counts the files that arrived in the incoming folder named by the second client value.
    EXPECT_EQ (
        standin.homeOf ("demo").getChildFile ("incoming/Q-2002").findChildFiles (juce::File::findFiles, false).size(),
        7);
}

TEST_F (ProjectDocumentTest, MovedAudioIsFoundInTheFolderTheCustomerPointsAt)
{
    openWorkflow();
    const auto file = savedDisc();
    const auto before = projectJSON();
    const auto moved = folder / "moved audio";
    // Renames the audio folder, so every path the project stores now points at nothing.
    ASSERT_TRUE (audio.moveFileTo (moved));

    // Cancel first: the disc on screen stays as it was.
    window = nullptr;
    openWorkflow();
    // An empty disc in the new window; after a cancelled open it must still be the one on screen.
    const auto emptyDisc = projectJSON();
    ui.chooseNext ({ file }).answer ("Cancel");
    pressKey ('o', ctrl());
    ASSERT_FALSE (ui.boxes.empty());
    EXPECT_EQ (ui.boxes.back().title, "Audio Files Missing");
    EXPECT_EQ (ui.boxes.back().buttons, juce::StringArray ("Locate Folder...", "Cancel"));
    // The message lists each missing file by the full path the project expected, one per line.
    EXPECT_TRUE (
        ui.boxes.back().text.contains ((audio.getChildFile ("First Song.wav")).getFullPathName() + ": not found\n"
                                       + (audio.getChildFile ("Second Song.flac")).getFullPathName() + ": not found"));
    EXPECT_EQ (projectJSON(), emptyDisc);

    // A folder that does not hold them asks again; the right one opens the disc.
    ui.chooseNext ({ file }).answer ("Locate Folder...").chooseNext ({ projects });
    // The first open picks projects, which does not hold the songs, so the missing-files box comes
    // again; the second "Locate Folder..." picks the moved folder.
    ui.answer ("Locate Folder...").chooseNext ({ moved });
    pressKey ('o', ctrl());
    // The last request is a folder chooser that starts at the folder picked on the first try.
    EXPECT_TRUE (ui.fileRequests.back().directories);
    EXPECT_EQ (ui.fileRequests.back().initialLocation, projects);
    // projectJSON shows absolute folders, so only the folder part changes.
    EXPECT_EQ (projectJSON(), before.replace ("/audio", "/moved audio"));
    EXPECT_EQ (workspace().getProject().rows[0]->folder, moved.getFullPathName());

    // The file still names the old folder until it is saved.
    EXPECT_EQ (title(), "My Disc * - Zamun Vantrell App");
    // Saving writes the new relative folder, so the next open finds the songs without asking.
    pressKey ('s', ctrl());
    EXPECT_EQ (title(), "My Disc - Zamun Vantrell App");

    const auto boxes = ui.boxes.size();
    reopenInNewWindow (file);
    // One more box than before: no missing-files box comes up, only the master-type box.
    EXPECT_EQ (ui.boxes.size(), boxes + 1); // only the master type
    EXPECT_EQ (projectJSON(), before.replace ("/audio", "/moved audio"));
}

TEST_F (ProjectDocumentTest, FilesThatCannotBeOpenedSayWhyAndKeepTheDiscOnScreen)
{
    openWorkflow();
    const auto file = savedDisc();
    const auto wav = audio.getChildFile ("First Song.wav");

    // Each case prepares a file on disk, opens it, and expects a box with this title whose text
    // starts as given, answered with answer.
    const struct
    {
        const char* name;
        std::function<juce::File()> makeFile;
        juce::String title, textStart;
        const char* answer;
    } cases[] = {
        { "a shorter WAV in place of the old one",
          [&] {
              // Rewrites the saved disc's first song at 588 * 75 samples, so it is 44100 sample
              // frames long against the 132300 recorded (588 * 75 * 3), and the message reports
              // both.
              makeCDTone (wav, 588 * 75);
              return file;
          },
          "Audio Files Missing",
          "The project file " + file.getFullPathName() + " names audio files that are missing or changed:\n"
              + wav.getFullPathName()
              + ": changed: now WAV file, 44100 Hz, 16 bit, 2 channels, 44100 sample frames, was WAV file, 44100 Hz, "
                "16 bit, 2 channels, 132300 sample frames",
          "Cancel" },
        { "a text file",
          [&] {
              (projects.getChildFile ("notes.json")).replaceWithText ("track list: one, two");
              return projects.getChildFile ("notes.json");
          },
          "Error!",
          "The project file " + (projects.getChildFile ("notes.json")).getFullPathName() + " is not valid JSON", "OK" },
        { "a later format",
          [&] {
              (projects.getChildFile ("later.json")).replaceWithText ("{ \"formatVersion\": 2 }");
              return projects.getChildFile ("later.json");
          },
          "Error!", "The project file " + (projects.getChildFile ("later.json")).getFullPathName() + " is malformed",
          "OK" },
    };

    // The cases run in order against the same window; the first changes a song under the saved
    // disc, and the later ones open new files in projects.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // makeFile runs before the snapshot, but it only touches files on disk, never the disc on
        // screen.
        ui.chooseNext ({ c.makeFile() }).answer (c.answer);
        const auto before = projectJSON();
        pressKey ('o', ctrl());
        ASSERT_FALSE (ui.boxes.empty());
        EXPECT_EQ (ui.boxes.back().title, c.title);
        EXPECT_TRUE (ui.boxes.back().text.startsWith (c.textStart)) << ui.boxes.back().text;
        EXPECT_EQ (projectJSON(), before);
        // The title keeps the saved name without a star, showing that the failed open left the
        // current disc and its saved state alone.
        EXPECT_EQ (title(), "My Disc - Zamun Vantrell App");
    }
}

TEST_F (ProjectDocumentTest, UnsavedChangesAreOfferedASaveBeforeAnotherDiscOpens)
{
    openWorkflow();
    const auto file = savedDisc();
    const auto other = projects.getChildFile ("Other.json");
    // A second, identical project to open while My Disc has unsaved changes.
    ASSERT_TRUE (file.copyFileTo (other));
    ui.answer ("No");
    enter ("performerEditor", "Changed");
    // The on-screen state every case must end with, so that the next case starts from the same
    // unsaved disc.
    const auto changed = projectJSON();

    // Cancel stays on My Disc; "Don't Save" and "Save" both open Other, and only "Save" writes the
    // performer into My Disc's file first.
    const struct
    {
        const char* answer;
        bool opensOther;
        const char* performerInFile;
    } cases[] = { { "Cancel", false, "" }, { "Don't Save", true, "" }, { "Save", true, "Changed" } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.answer);

        // A chooser result is queued only when the open goes ahead, because Cancel stops before
        // the chooser.
        if (c.opensOther)
            ui.answer (c.answer).chooseNext ({ other });
        else
            ui.answer (c.answer);

        pressKey ('o', ctrl());
        EXPECT_EQ (ui.boxes.back().title, "Unsaved Changes");
        EXPECT_EQ (ui.boxes.back().text,
                   "The project \"My Disc.json\" has changes that have not been saved. Save them first?");
        EXPECT_EQ (juce::JSON::parse (file)["discPerformer"].toString(), c.performerInFile);
        EXPECT_EQ (title(), c.opensOther ? "Other - Zamun Vantrell App" : "My Disc * - Zamun Vantrell App");

        if (c.opensOther)
        {
            // Back to the changed disc for the next case.
            ui.chooseNext ({ file });
            pressKey ('o', ctrl());

            // Saved: the file brings the change back with it.
            if (workspace().getProject().discPerformer.isEmpty())
            {
                ui.answer ("No");
                enter ("performerEditor", "Changed");
            }
        }

        EXPECT_EQ (projectJSON(), changed);
        EXPECT_TRUE (ui.scriptFinished());
    }
}

TEST_F (ProjectDocumentTest, QuittingWithUnsavedWorkOffersToSaveIt)
{
    // answer null closes the box without a button; an empty chosen list is a cancelled chooser;
    // mayQuit is the expected result of canQuit.
    const struct
    {
        const char* name;
        bool saveFirst;
        const char* answer; ///< null: the box is closed
        juce::Array<juce::File> chosen;
        bool mayQuit;
        bool fileWritten;
    } cases[] = {
        { "Save and Exit", false, "Save and Exit", { folder / "quit.json" }, true, true },
        { "Save and Exit, file chooser cancelled", false, "Save and Exit", {}, false, false },
        { "box closed", false, nullptr, {}, false, false },
        { "Exit", false, "Exit", {}, true, false },
        { "saved disc, box closed", true, nullptr, {}, true, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        (folder / "quit.json").deleteFile();
        // A fresh window and disc for every case, so that no save from an earlier case carries
        // over.
        window = nullptr;
        openWorkflow();
        loadTwoSongs();

        if (c.saveFirst)
        {
            ui.chooseNext ({ folder / "saved.json" });
            // Ctrl+S on an untitled disc asks for a file, answered with saved.json, so the disc
            // has nothing unsaved.
            pressKey ('s', ctrl());
        }

        if (c.answer == nullptr)
            ui.closeNext();
        else
            ui.answer (c.answer);

        // Only "Save and Exit" leads to a file chooser, so only then is its result queued.
        if (juce::String (c.answer) == "Save and Exit")
            ui.chooseNext (c.chosen);

        // canQuit shows the box and returns the answer's outcome, so the box is already recorded
        // when the buttons are checked.
        EXPECT_EQ (workspace().canQuit(), c.mayQuit);
        // "Save and Exit" is offered only while there is unsaved work; a saved disc gets just OK
        // and Exit.
        EXPECT_EQ (ui.boxes.back().buttons,
                   c.saveFirst ? juce::StringArray ("OK", "Exit") : juce::StringArray ("OK", "Save and Exit", "Exit"));
        EXPECT_EQ ((folder / "quit.json").existsAsFile(), c.fileWritten);
        EXPECT_TRUE (ui.scriptFinished());
    }
}

TEST_F (ProjectDocumentTest, AProjectSavedWhileAPackageStandsHoldsTheCustomersRows)
{
    openWorkflow();
    const auto file = savedDisc();
    const auto customerRows = projectJSON();

    // Building the package locks editing and points the rows at the package's work folder; that is
    // not an edit, so the title keeps no star.
    click ("burnButton");
    ASSERT_TRUE (workspace().isEditingLocked());
    EXPECT_EQ (workspace().getProject().rows[0]->folder, workspace().getPackageState().workFolder.getFullPathName());
    EXPECT_EQ (title(), "My Disc - Zamun Vantrell App");

    const auto copy = projects.getChildFile ("Copy.json");
    ui.chooseNext ({ copy });
    chooseMenuItem ("File", "Save Project As...");
    // Both files are parsed and printed again, so formatting does not count; the copy holds the
    // customer's rows, not the package's.
    EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (copy)), juce::JSON::toString (juce::JSON::parse (file)));
    // Saving does not swap the rows on screen back.
    EXPECT_EQ (workspace().getProject().rows[0]->folder, workspace().getPackageState().workFolder.getFullPathName());

    // Opening a disc leaves the package behind: the workspace is Loaded and editable again.
    ui.chooseNext ({ file });
    chooseMenuItem ("File", "Open Project...");
    EXPECT_EQ (stateLine(), loadedState);
    // Opening a disc clears the package's record of the rows it replaced.
    EXPECT_TRUE (workspace().getPackageState().itemsBeforeChanges.empty());
    EXPECT_EQ (projectJSON(), customerRows);
}

TEST_F (ProjectDocumentTest, AnEnhancedCDKeepsItsOwnDataSessionThroughAPackageAndMakeChanges)
{
    openWorkflow();
    audio.createDirectory();
    // 588 * 600 samples make the 600 frames the hand-written rows give this file.
    makeCDTone (audio.getChildFile ("c.wav"), 588 * 600);
    const auto tree = folder / "tree";
    tree.getChildFile ("docs").createDirectory();
    tree.getChildFile ("docs/readme.txt").replaceWithText ("hello");
    // Builds a small ISO image from the tree as the data session's file; the test stops if the
    // tool fails.
    ASSERT_TRUE (expectToolSucceeds ({ "genisoimage", "-quiet", "-R", "-J", "-o",
                                       audio.getChildFile ("v.iso").getFullPathName(), tree.getFullPathName() }));
    const auto file = folder / "enhanced.json";
    // A disc with a data session, written by hand, using the same field names the saver writes.
    file.replaceWithText (R"({ "formatVersion": 1, "audioLeadOutGap": 11250, "dataLeadInGap": 150,
        "rows": [ { "track": 1, "index": 0, "length": 150 },
                  { "track": 1, "index": 1, "length": 600, "folder": "audio", "fileName": "c.wav" } ],
        "dataRows": [ { "track": 2, "index": 0, "length": 150 },
                      { "track": 2, "index": 1, "length": 200, "folder": "audio", "fileName": "v.iso" } ] })");
    ui.chooseNext ({ file });
    pressKey ('o', ctrl());
    // On failure the scripted transcript shows which box stopped the open.
    ASSERT_EQ (workspace().getProject().dataRows.size(), 2u) << ui.transcript().joinIntoString ("\n");
    const auto customerDisc = projectJSON();

    // While the package stands, the data session on screen is the package's; a save holds the
    // customer's own.
    click ("burnButton");
    ASSERT_TRUE (workspace().isEditingLocked());
    EXPECT_EQ (workspace().getProject().dataRows[1]->folder,
               workspace().getPackageState().workFolder.getFullPathName());
    const auto saved = folder / "saved.json";
    ui.chooseNext ({ saved });
    chooseMenuItem ("File", "Save Project As...");
    // The saved data row keeps the customer's folder as written, "audio", not the package's.
    EXPECT_EQ (juce::JSON::parse (saved)["dataRows"][1]["folder"].toString(), "audio");

    click ("burnButton"); // "Make Changes"
    // Leaving the package restores exactly the disc as opened, data session included.
    EXPECT_EQ (projectJSON(), customerDisc);
    EXPECT_EQ (workspace().getProject().dataRows[1]->getSourceFile(), audio.getChildFile ("v.iso"));
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (ProjectDocumentTest, ANameTypedWithoutItsExtensionReplacesAnExistingFileOnlyOnceAgreed)
{
    openWorkflow();
    loadTwoSongs();
    projects.createDirectory();
    const auto existing = projects.getChildFile ("My Disc.json");
    existing.replaceWithText ("kept");

    // "No" runs first so that the file still holds "kept" when "Yes" replaces it.
    for (auto* answer : { "No", "Yes" })
    {
        SCOPED_TRACE (answer);
        ui.chooseNext ({ projects.getChildFile ("My Disc") }).answer (answer);
        chooseMenuItem ("File", "Save Project As...");
        EXPECT_EQ (ui.boxes.back().text, existing.getFullPathName() + " already exists. Replace it?");
        // The file is left alone only on "No".
        EXPECT_EQ (existing.loadFileAsString() == "kept", juce::String (answer) == "No");
        // After "No" nothing is saved, so the disc stays Untitled with unsaved changes.
        EXPECT_EQ (title(),
                   juce::String (answer) == "No" ? "Untitled * - Zamun Vantrell App" : "My Disc - Zamun Vantrell App");
    }
}
