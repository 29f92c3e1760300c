#include "core/PrivateTempFolder.h"
#include "ddp/DDPWriter.h"
#include "ddp/UploadPackage.h"
#include "support/FileContents.h"
#include "support/FilesetFixtures.h"
#include "workspace/TableEditor.h"
#include "workspace/WorkflowFixture.h"

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// The state line expected while a freshly opened fileset is the project; after a save and reopen
// the last word reads "editable" instead.
constexpr const char* ddpMasterState = "off Burn Test CD on on locked";
const juce::StringArray demoCustomer { "DEMO-1001", "Q-2002" };
// The five fileset files compared byte for byte on the server; MD5-Checksum.md5 is left out.
const juce::StringArray filesetFiles { "CDTEXT.BIN", "DDPID", "DDPMS", "IMAGE.DAT", "PQDESCR" };

/** The workspace with a DDP fileset as another tool leaves it: written plain, its MD5 list made
    by md5sum in upper case with CR LF line ends. Track 1's first 150 frames hold audio, which
    only the image itself can give back. */
class DDPMasterWindow : public WorkflowTest
{
protected:
    void SetUp() override
    {
        WorkflowTest::SetUp();
        // The fileset must exist before the workflow opens, since every test starts by opening it.
        makeOriginal();
        openWorkflow();
    }

    void makeOriginal()
    {
        // 588 samples make one CD frame, so a is 750 frames (00:10:00 at 75 frames a second) and b
        // is 450 frames (00:06:00).
        const auto a = makeCDTone (folder / "a.wav", 588 * 750);
        const auto b = makeCDTone (folder / "b.wav", 588 * 450);
        CDItem disc;
        disc.reset();
        disc.discTitle = "Masters";
        disc.discPerformer = "Band";
        disc.mcn = "4006381333931";
        // Track 1 index 0 plays the first 150 frames of a; the index rows after it start at frame
        // offsets 150 and 600, so the first 750 frames of a are used once each.
        disc.firstRow = fileRow (1, 0, a, 150);
        disc.firstRow->isrc = "DEA123400001";
        // The disc totals 150 + 450 + 150 + 75 + 450 = 1275 frames, which the open test expects as
        // 00:17:00 and as 1275 * 588 transport samples.
        disc.rows = { fileRow (1, 1, a, 450, 0, 0, 150), fileRow (1, 2, a, 150, 0, 0, 600), pauseRow (2, 0, 75),
                      fileRow (2, 1, b, 450) };
        disc.rows[0]->title = "One";
        disc.rows[2]->isrc = "DEA123400002";
        disc.rows[3]->title = "Two";
        disc.rows[3]->performer = "Guest";
        disc.layoutProject();

        ScriptedInteraction writerUi;
        ASSERT_TRUE (original.createDirectory());
        // CD-Text is written only when UploadPackage::hasCDText finds some on the disc; here the
        // titles, performers and header make it so.
        ASSERT_TRUE (DDPWriter (disc, writerUi).writeDDP (original, UploadPackage::hasCDText (disc), nullptr));
        writeChecksumList (original);
    }

    static void writeChecksumList (const juce::File& fileset)
    {
        // The path goes in as $1 (with "sh" as $0) so spaces in it survive; tr makes the hex
        // digits upper case and sed appends a CR to each line, giving CR LF ends.
        ASSERT_TRUE (
            expectToolSucceeds ({ "/bin/sh", "-c",
                                  "cd \"$1\" && md5sum DDPID DDPMS PQDESCR IMAGE.DAT CDTEXT.BIN | tr a-f A-F | "
                                  "sed 's/$/\\r/' > MD5-Checksum.md5",
                                  "sh", fileset.getFullPathName() }));
    }

    /** Chooses the item of the File menu as the menu bar does: through the command manager,
        which refuses an inactive command. */
    void chooseFromFileMenu (const juce::String& itemText)
    {
        auto& commands = workspace().getCommands();
        // Index 0 is the File menu; the item is found by its visible text, so a renamed item fails
        // here.
        const auto menu = commands.getMenuForIndex (0, "File");

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            if (auto& item = it.getItem(); item.text == itemText)
            {
                juce::ApplicationCommandTarget::InvocationInfo info (item.itemID);
                info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
                // The second argument false asks for a synchronous invoke, and the pump lets any
                // posted follow-up run before the caller checks the result.
                item.commandManager->invoke (info, false);
                pumpMessages (50);
                return;
            }
        }

        // FAIL ends only this helper; the test carries on and its later expectations fail too.
        FAIL() << "no menu item " << itemText;
    }

    void openFileset (const juce::File& fileset)
    {
        // Queues the folder for the next chooser before the menu item asks for one.
        ui.chooseNext ({ fileset });
        chooseFromFileMenu ("Open DDP Fileset...");
    }

    /** Every row as "track/index start length" ("silent" when it plays no file) and the files
        their audio comes from. */
    juce::String rowsLine()
    {
        auto& project = workspace().getProject();
        juce::StringArray rows;
        juce::StringArray sources;

        for (int i = 0; i < project.rowCount(); ++i)
        {
            const auto& row = *project.getRow (i);
            // Times are mm:ss:ff; a pause row adds " silent", so a row read back from the image
            // shows no such mark.
            rows.add (juce::String (row.track) + "/" + juce::String (row.index) + " " + row.start.toString() + " "
                      + row.length.toString() + (row.isPause() ? " silent" : ""));

            if (! row.isPause())
                sources.addIfNotAlreadyThere (row.getSourceFile().getFullPathName());
        }

        return rows.joinIntoString (", ") + " from " + sources.joinIntoString (", ");
    }

    /** What the grid's cells of a column show, row by row. */
    juce::String column (int columnId)
    {
        auto& grid = workspace().getGrid().getGrid();
        juce::StringArray texts;

        for (int row = 0; row < grid.getNumRows(); ++row)
        {
            auto* cell = dynamic_cast<TableEditor*> (grid.getCellComponent (columnId, row));
            // "?" stands for a cell that has no TableEditor component.
            texts.add (cell != nullptr ? cell->getText() : "?");
        }

        return texts.joinIntoString ("|");
    }

    /** The grid's cells that take typing, as "row/column". */
    juce::StringArray editableCells()
    {
        auto& grid = workspace().getGrid().getGrid();
        juce::StringArray cells;

        for (int row = 0; row < grid.getNumRows(); ++row)
            for (auto columnId :
                 { CustomGridModel::isrcColumn, CustomGridModel::titleColumn, CustomGridModel::performerColumn })
                if (auto* cell = dynamic_cast<TableEditor*> (grid.getCellComponent (columnId, row));
                    cell == nullptr || ! cell->isReadOnly())
                    cells.add (juce::String (row) + "/" + juce::String (columnId));

        return cells;
    }

    /** Each file of the original that arrived on the server other than byte for byte. */
    juce::StringArray filesDifferingOnTheServer()
    {
        const auto remote = standin.homeOf ("demo").getChildFile ("incoming/Q-2002");
        juce::StringArray differing;

        for (auto& name : filesetFiles)
            if (contentOf (remote / name) != contentOf (original / name))
                differing.add (name);

        return differing;
    }

    // The fixture's fileset folder; the damage and difference cases work on copies of it.
    juce::File original = folder / "original";
};
} // namespace

TEST_F (DDPMasterWindow, OpenShowsTheDiscReadOnlyAndPlaysTheImageWhileTheHeaderStaysEditable)
{
    openFileset (original);

    ASSERT_EQ (ui.fileRequests.size(), 1u);
    EXPECT_EQ (ui.fileRequests[0].title, "Open DDP Fileset");
    EXPECT_TRUE (ui.fileRequests[0].directories);
    // The queued chooser answer was used, so no dialog went unanswered.
    EXPECT_TRUE (ui.scriptFinished());

    // Row 0 plays the image's first 150 frames like every other row: all of them come from it.
    EXPECT_EQ (rowsLine(), "1/0 00:00:00 00:02:00, 1/1 00:02:00 00:06:00, 1/2 00:08:00 00:02:00, "
                           "2/0 00:10:00 00:01:00, 2/1 00:11:00 00:06:00 from "
                               + (original / "IMAGE.DAT").getFullPathName());
    EXPECT_EQ (column (CustomGridModel::trackColumn), "1|||2|");
    EXPECT_EQ (column (CustomGridModel::durationColumn), "00:02:00|00:06:00|00:02:00|00:01:00|00:06:00");
    EXPECT_EQ (column (CustomGridModel::titleColumn), "|One|||Two");
    EXPECT_EQ (column (CustomGridModel::performerColumn), "||||Guest");
    EXPECT_EQ (column (CustomGridModel::isrcColumn), "DEA123400001|||DEA123400002|");
    EXPECT_EQ (editor ("albumTitleEditor").getText(), "Masters");
    EXPECT_EQ (editor ("performerEditor").getText(), "Band");
    EXPECT_EQ (editor ("mcnEditor").getText(), "4006381333931");
    EXPECT_EQ (findChild<juce::Label> (workspace(), "totalLengthLabel").getText(), "00:17:00");
    EXPECT_EQ (stateLine(), ddpMasterState);

    // The timeline is the image: a block inside row 0 holds the image's samples there.
    auto& transport = workspace().getTransportPanel().getTransport();
    EXPECT_EQ (transport.getTotalLength(), 1275 * 588);

    // This block drives the transport by hand, so it runs only where no output device is pulling
    // audio.
    if (! workspace().getTransportPanel().getAudioOutput().hasOutputDevice())
    {
        // The check starts 50 frames into row 0, inside the 150 frames that only the image holds;
        // the first 256 samples are skipped as the fade-in.
        constexpr int blockSize = 4096, fade = 256, at = 588 * 50;
        transport.prepareToPlay (blockSize, 44100.0);
        transport.setNextReadPosition (at);
        transport.startPlayback();
        ASSERT_TRUE (transport.waitForNextBlock (blockSize, 5000));
        juce::AudioBuffer<float> block (2, blockSize);
        transport.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, blockSize));
        transport.stopPlayback();
        transport.releaseResources();

        const auto image = contentOf (original / "IMAGE.DAT");
        const auto* samples = static_cast<const juce::int16*> (image.getData());

        for (int i = fade; i < blockSize; ++i)
            ASSERT_EQ (block.getSample (0, i), (float) samples[(at + i) * 2] / 32768.0f) << i;

        // Guards against comparing silence to silence: the block must carry real signal.
        EXPECT_GT (block.getMagnitude (0, fade, blockSize - fade), 0.1f);
    }

    // The grid refuses every edit and every drop; the header fields take the customer's.
    EXPECT_EQ (editableCells(), juce::StringArray());
    auto& grid = workspace().getGrid().getGrid();
    auto* title = dynamic_cast<TableEditor*> (grid.getCellComponent (CustomGridModel::titleColumn, 1));
    ASSERT_NE (title, nullptr);
    focus (*title);
    typeText (*title, "Changed");
    workspace().grabKeyboardFocus();
    pumpMessages (100);
    // Project row 0 is the row the grid shows as row 1, the one whose title is "One".
    EXPECT_EQ (workspace().getProject().rows[0]->title, "One");
    EXPECT_FALSE (grid.isInterestedInFileDrag ({ (folder / "a.wav").getFullPathName() }));
    grid.selectRow (1);
    // Dragging a selected row within the grid is refused as well as dropping files onto it.
    EXPECT_FALSE (grid.isInterestedInDragSource ({ {}, &grid, {} }));

    editor ("albumTitleEditor").moveCaretToEnd();
    enter ("albumTitleEditor", " Remastered");
    EXPECT_EQ (workspace().getProject().discTitle, "Masters Remastered");
    // Editing the header marks the window unsaved, which is why later opens first answer "Don't
    // Save".
    EXPECT_TRUE (window->getName().startsWith ("Untitled *"));

    // Saved and opened again, the disc is a project of the customer's own: the grid is theirs.
    const auto projectFile = folder / "masters.json";
    ui.chooseNext ({ projectFile });
    chooseFromFileMenu ("Save Project As...");
    ui.chooseNext ({ projectFile });
    chooseFromFileMenu ("Open Project...");
    EXPECT_TRUE (ui.scriptFinished());
    EXPECT_EQ (workspace().getProject().discTitle, "Masters Remastered");
    EXPECT_EQ (stateLine(), "on Burn Test CD on on editable");
    EXPECT_TRUE (editableCells().contains ("1/" + juce::String (CustomGridModel::titleColumn)));
}

TEST_F (DDPMasterWindow, AFilesetThatCannotBeReadLeavesTheDiscAsItWas)
{
    openFileset (original);
    editor ("albumTitleEditor").moveCaretToEnd();
    enter ("albumTitleEditor", " (mine)");
    const auto rowsBefore = rowsLine();

    // A folder not chosen changes nothing either.
    const auto boxesBefore = ui.boxes.size();
    // An empty choice cancels the chooser; the one new box is the unsaved-changes question raised
    // before it.
    ui.answer ("Don't Save").chooseNext ({});
    chooseFromFileMenu ("Open DDP Fileset...");
    EXPECT_TRUE (ui.scriptFinished());
    EXPECT_EQ (ui.boxes.size(), boxesBefore + 1);
    EXPECT_EQ (rowsLine(), rowsBefore);

    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> damage;
        juce::String error;
    };

    const std::vector<Case> cases {
        { "wrong MD5 line",
          [] (const juce::File& fileset) {
              // The last digit of PQDESCR's checksum, changed.
              auto list = (fileset / "MD5-Checksum.md5").loadFileAsString();
              // md5sum writes the hash, two spaces, then the name, so three characters before
              // "PQDESCR" is the hash's last digit; it becomes "1" if it was "0", else "0", so it
              // always differs.
              const auto at = list.indexOf ("PQDESCR") - 3;
              (fileset / "MD5-Checksum.md5").replaceWithText (list.replaceSection (at, 1, list[at] == '0' ? "1" : "0"));
          },
          "Error!|The MD5 checksum of PQDESCR does not match MD5-Checksum.md5." },
        { "missing IMAGE.DAT", [] (const juce::File& fileset) { (fileset / "IMAGE.DAT").deleteFile(); },
          "Error!|Invalid or non-existing image file IMAGE.DAT." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto damaged = folder / c.name;
        ASSERT_TRUE (original.copyDirectoryTo (damaged));
        c.damage (damaged);

        // First the unsaved-changes question, then the error box, whose text the transcript keeps
        // as "title|message".
        ui.answer ("Don't Save").answer ("OK");
        openFileset (damaged);

        EXPECT_TRUE (ui.scriptFinished());
        EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1], c.error);
        // A failed open leaves the rows, the edited title and the locked state from before it.
        EXPECT_EQ (rowsLine(), rowsBefore);
        EXPECT_EQ (workspace().getProject().discTitle, "Masters (mine)");
        EXPECT_EQ (editor ("albumTitleEditor").getText(), "Masters (mine)");
        EXPECT_EQ (stateLine(), ddpMasterState);
    }
}

TEST_F (DDPMasterWindow, TestCdThenUploadSendTheOriginalByteForByte)
{
    openFileset (original);
    const auto rowsOpened = rowsLine();

    // Step 2 prepares the package from the image; "Make Changes" gives the disc back as it was,
    // row 0 still playing the image's first 150 frames.
    click ("burnButton");
    EXPECT_EQ (drive.burnedRows, 4);
    EXPECT_EQ (contentOf (workspace().getPackageState().workFolder / "IMAGE.DAT"), contentOf (original / "IMAGE.DAT"));

    // A save while the package stands writes the customer's rows, row 0 with its audio.
    const auto projectFile = folder / "masters.json";
    ui.chooseNext ({ projectFile });
    chooseFromFileMenu ("Save Project As...");
    const auto rowZero = juce::JSON::parse (projectFile)["rows"][0];
    // The saved row 0 points at the original image by its folder name and file name.
    EXPECT_EQ (rowZero["folder"].toString() + "/" + rowZero["fileName"].toString(), "original/IMAGE.DAT");
    // The second click on the burn button is the "Make Changes" step that gives the disc back.
    click ("burnButton");
    EXPECT_EQ (rowsLine(), rowsOpened);
    EXPECT_EQ (stateLine(), ddpMasterState);

    // Answers, in order: the opening box, the customer form with the demo values, then the box
    // with the result.
    ui.answer ("Ok").fillIn (demoCustomer, {}, "Ok").answer ("OK");
    click ("uploadButton");
    EXPECT_TRUE (ui.scriptFinished());
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1],
               "Success!|Upload received: 5 files tested, all checksums match.");
    EXPECT_TRUE (filesDifferingOnTheServer().isEmpty()) << filesDifferingOnTheServer().joinIntoString (", ");
    // The checksum list that arrived must also pass md5sum, so its format survives the trip.
    EXPECT_TRUE (md5sumAcceptsChecksumList (standin.homeOf ("demo").getChildFile ("incoming/Q-2002")));
}

TEST_F (DDPMasterWindow, WhatTheCopyCannotReproduceIsToldBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> changeFileset;
        std::function<void()> changeHeader;
        juce::String differences;
    };

    const std::vector<Case> cases {
        { "second CD-Text block",
          [] (const juce::File& fileset) {
              addSecondCDTextBlock (fileset);
              // The checksum list is written again so the changed CD-Text file still matches it
              // and the open succeeds.
              writeChecksumList (fileset);
          },
          [] {}, "CD-Text: the original holds 2 language blocks; the new fileset keeps only the one that was read" },
        { "changed MCN", [] (const juce::File&) {},
          [this] {
              auto& mcn = editor ("mcnEditor");
              mcn.selectAll();
              enter ("mcnEditor", "0012345678905");
          },
          "MCN: the original's DDPID holds \"4006381333931\", the new one \"0012345678905\"" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto fileset = folder / c.name;
        ASSERT_TRUE (original.copyDirectoryTo (fileset));
        c.changeFileset (fileset);

        // Only a window with unsaved changes asks first, so "Don't Save" is queued only then.
        if (window->getName().contains ("*"))
            ui.answer ("Don't Save");

        openFileset (fileset);
        EXPECT_EQ (stateLine(), ddpMasterState);

        c.changeHeader();
        const auto boxesBefore = ui.boxes.size();
        const auto workFolder = workspace().getPackageState().workFolder;
        juce::String error;
        const auto tempFolder = privateTempFolder (error);
        // The directory count is taken before the upload so the check after "No" can tell that no
        // work folder was made.
        const auto foldersBefore = tempFolder.getNumberOfChildFiles (juce::File::findDirectories);

        // "No" writes nothing: no new work folder, the disc as it was, nothing on the server.
        ui.answer ("Ok");

        // The customer form is filled only while no customer id is known; it stays filled for the
        // later case.
        if (workspace().getWorkflow().getCustomerId().isEmpty())
            ui.fillIn (demoCustomer, {}, "Ok");

        ui.answer ("No");
        click ("uploadButton");
        EXPECT_TRUE (ui.scriptFinished());
        ASSERT_GT (ui.boxes.size(), boxesBefore);
        const auto& question = ui.boxes.back();
        EXPECT_EQ (question.title, "DDP Fileset");
        EXPECT_TRUE (question.text.startsWith ("The fileset written from " + fileset.getFullPathName()
                                               + " will differ from the original:\n"))
            << question.text;
        EXPECT_TRUE (question.text.contains ("\n" + c.differences + "\n")) << question.text;
        EXPECT_TRUE (question.text.endsWith ("\n\nWrite it anyway?")) << question.text;
        EXPECT_EQ (question.buttons, juce::StringArray ({ "Yes", "No" }));
        EXPECT_EQ (workspace().getPackageState().workFolder, workFolder);
        // No new folder in the private temp folder and the same work folder show that nothing was
        // written before the answer.
        EXPECT_EQ (tempFolder.getNumberOfChildFiles (juce::File::findDirectories), foldersBefore);
        EXPECT_EQ (stateLine(), ddpMasterState);
        EXPECT_FALSE (standin.homeOf ("demo").getChildFile ("incoming/Q-2002/IMAGE.DAT").exists());

        // "Yes" sends it, the image still byte for byte.
        ui.answer ("Ok").answer ("Yes").answer ("OK");
        click ("uploadButton");
        EXPECT_TRUE (ui.scriptFinished());
        const auto remote = standin.homeOf ("demo").getChildFile ("incoming/Q-2002");
        // After "Yes" the image must still arrive exactly as in the copied fileset, whatever
        // header change was made.
        EXPECT_EQ (contentOf (remote / "IMAGE.DAT"), contentOf (fileset / "IMAGE.DAT"));

        // The next case starts over with nothing on the server.
        click ("burnButton");
        remote.deleteRecursively();
    }
}
