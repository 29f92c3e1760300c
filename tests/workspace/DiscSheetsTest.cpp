/*
 * Drives the cue sheet and PQ sheet commands of the File menu from end to end, against a workspace
 * opened by the workflow fixture and a cue sheet fixture written into its folder. Each test first
 * queues its dialog answers on ui: files to choose, buttons to press and jobs to cancel. It then
 * invokes a menu item through the command manager and checks the project, the grid, the files
 * written and the message boxes in ui's transcript. Exports are compared with what cdrdao and
 * libcdio readers, the command-line tool and md5sum make of the same data, and every test ends by
 * checking ui.scriptFinished().
 */
#include "core/PrivateTempFolder.h"
#include "gui_support/RealTimeDummyDevice.h"
#include "support/CliRun.h"
#include "support/FileContents.h"
#include "support/FilesetFixtures.h"
#include "support/SheetReaders.h"
#include "upload/TransferProgressListener.h"
#include "workspace/TableEditor.h"
#include "workspace/WorkflowFixture.h"

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** The main window, and a cue sheet to read through its File menu. */
class SheetCommands : public WorkflowTest
{
protected:
    // Order matters: the base set-up runs first, the workflow is opened before any menu is read,
    // and the cue fixture is written last into the fixture's folder, where a test may overwrite it
    // before importing.
    void SetUp() override
    {
        WorkflowTest::SetUp();
        openWorkflow();
        cue = writeCueSheetFixture (folder.get());
    }

    /** Chooses the item of the File menu as the menu bar does: through the command manager. */
    void chooseFileMenuItem (const juce::String& name)
    {
        // Reads the same menu model the menu bar would show, so an item that is missing or greyed
        // out there fails here too.
        auto& commands = workspace().getCommands();
        const auto menu = commands.getMenuForIndex (0, "File");

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            if (const auto& item = it.getItem(); item.text == name)
            {
                // An ASSERT in a helper returns only from the helper; the calling test goes on,
                // but the failure is recorded with the item's name.
                ASSERT_TRUE (item.isEnabled) << name;
                // With false, invokeDirectly runs the command synchronously instead of posting it,
                // so the answers queued on ui are consumed before it returns; the pump then lets
                // posted messages run before the caller checks results.
                ASSERT_TRUE (window->getCommandManager().invokeDirectly (item.itemID, false)) << name;
                pumpMessages (50);
                return;
            }
        }

        // Reached only when no item's text matches the name exactly.
        FAIL() << name << " is not in the File menu";
    }

    /** The File menu's sheet items as "name on|off". */
    juce::StringArray sheetItems()
    {
        // Any item whose text contains "Sheet" is listed, in menu order, so all three sheet
        // commands appear.
        const auto menu = workspace().getCommands().getMenuForIndex (0, "File");
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text.contains ("Sheet"))
                items.add (it.getItem().text + (it.getItem().isEnabled ? " on" : " off"));

        return items;
    }

    void importCue()
    {
        // Queues the fixture as the next file chooser's answer; the fixture must import to seven
        // rows, which the callers' checks rely on.
        ui.chooseNext ({ cue });
        chooseFileMenuItem ("Import Cue Sheet...");
        ASSERT_EQ (workspace().getProject().rowCount(), 7);
    }

    juce::StringArray rowTimes()
    {
        juce::StringArray times;
        auto& project = workspace().getProject();

        // Each entry reads "track/index frames", the format of cueSheetFixtureTimes; for example,
        // "2/1 610" is track 2's index 1 starting 610 frames in.
        for (int i = 0; i < project.rowCount(); ++i)
            times.add (juce::String (project.getRow (i)->track) + "/" + juce::String (project.getRow (i)->index) + " "
                       + juce::String (project.getRow (i)->start.getTotalFrames()));

        return times;
    }

    /** The grid's rows as "duration | file | ISRC | title". */
    juce::StringArray gridRows()
    {
        auto& grid = workspace().getGrid();
        juce::StringArray rows;

        for (int r = 0; r < grid.getGrid().getNumRows(); ++r)
        {
            juce::StringArray cells;

            for (auto column : { CustomGridModel::durationColumn, CustomGridModel::fileNameColumn,
                                 CustomGridModel::isrcColumn, CustomGridModel::titleColumn })
            {
                // A cell the grid has not built comes back null and shows as "<no cell>"; an
                // existing cell that is not a TableEditor makes the reference cast throw
                // std::bad_cast.
                auto* cell = grid.getGrid().getCellComponent (column, r);
                cells.add (cell != nullptr ? dynamic_cast<TableEditor&> (*cell).getText() : "<no cell>");
            }

            rows.add (cells.joinIntoString (" | "));
        }

        return rows;
    }

    /** What the application's private temporary folder holds; an export leaves nothing there. */
    static juce::StringArray temporaryEntries()
    {
        // The error text is not checked; only the folder's entries matter to the tests.
        juce::String error;
        return entriesOf (privateTempFolder (error));
    }

    // Written by SetUp; ADiscThatCantBeMasteredIsNotExported rewrites it before importing.
    juce::File cue;
};
} // namespace

TEST_F (SheetCommands, ImportShowsTheCueSheetsRowsAndTimes)
{
    importCue();

    EXPECT_EQ (rowTimes(), cueSheetFixtureTimes);
    EXPECT_EQ (workspace().getProject().discTitle, "Cue Album");
    EXPECT_EQ (workspace().getProject().mcn, "4006381333931");
    // The last index starts at 1125 frames and lasts 00:06:00, or 450 frames; it ends at 1575
    // frames, which is 00:21:00 at 75 frames a second.
    EXPECT_EQ (findChild<juce::Label> (workspace(), "totalLengthLabel").getText(), "00:21:00");
    // The grid shows each index point's length: the cue sheet's times, nothing added.
    EXPECT_EQ (gridRows().joinIntoString ("\n"),
               juce::StringArray ({ "00:02:00 |  | DEA123400001 | ", "00:01:33 | a.wav |  | First",
                                    "00:04:42 | a.wav |  | ", "00:00:10 | a.wav | DEA123400002 | ",
                                    "00:05:65 | a.wav |  | ", "00:01:00 |  |  | ", "00:06:00 | b.wav |  | " })
                   .joinIntoString ("\n"));
    // The import leaves the project changed but unnamed, which the window title shows as "Untitled
    // *".
    EXPECT_TRUE (window->getName().startsWith ("Untitled *")) << window->getName();
    // Fails if any queued answer was left unused, for example a chooser that the command never
    // opened.
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (SheetCommands, ABadLineIsNamedAndTheProjectStays)
{
    importCue();
    // A snapshot of the project, to prove that the failed import changes nothing.
    const auto before = projectJSON();

    const auto bad = folder / "bad.cue";
    bad.replaceWithText ("FILE \"a.wav\" WAVE\n"
                         "  TRACK 01 AUDIO\n"
                         "    INDEX 01 00:00:00\n"
                         "  TRACK 02 MODE1/2352\n"
                         "    INDEX 01 00:03:00\n");
    // The imported project is unsaved, so the import first asks about saving ("Don't Save"), and
    // then the error box takes "OK".
    ui.chooseNext ({ bad }).answer ("Don't Save").answer ("OK");
    chooseFileMenuItem ("Import Cue Sheet...");

    EXPECT_TRUE (ui.transcript()[ui.transcript().size() - 1].startsWith ("Error!|Line 4 of bad.cue: "))
        << ui.transcript().joinIntoString ("\n");
    EXPECT_EQ (projectJSON(), before);
    EXPECT_EQ (gridRows().size(), 7);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (SheetCommands, AnExportedCueSheetReadsBackWithTheSameTimesOverTheSameImage)
{
    importCue();
    const auto out = folder / "export";
    ASSERT_TRUE (out.createDirectory());

    // No extension is given: the export adds .bin and .cue itself, and the directory must then
    // hold exactly those two files.
    ui.chooseNext ({ out / "Album" });
    chooseFileMenuItem ("Export Cue Sheet...");
    ASSERT_EQ (entriesOf (out), juce::StringArray ({ "Album.bin", "Album.cue" }))
        << ui.transcript().joinIntoString ("\n");
    EXPECT_TRUE ((out / "Album.cue").loadFileAsString().contains ("FILE \"Album.bin\" BINARY\r\n"));

    // Two readers of cue sheets written by others.
    EXPECT_EQ (cdrdaoTimes (out / "Album.cue"), cueSheetFixtureTimes);
    // Traced from the grid: track 1's pause is 150 frames, so its index 1 is at 150. Then 150 +
    // 108 (00:01:33) + 342 (00:04:42) = 600 is track 2's pregap, and its 10-frame pause gives 610.
    // Then 610 + 440 (00:05:65) = 1050, plus 75 (00:01:00) gives 1125.
    const auto libcdio = readCueWithLibcdio (out / "Album.cue");
    EXPECT_EQ (libcdio.mcn, "4006381333931");
    EXPECT_EQ (libcdio.tracks,
               juce::StringArray ({ "1 pregap 0 start 150 DEA123400001", "2 pregap 600 start 610 DEA123400002",
                                    "3 pregap 1050 start 1125 " }));

    // The image is the one the command-line tool makes of the same cue sheet.
    const auto fileset = folder / "fileset";
    // The tool is run over the original cue sheet, not over the export, so equal checksums and
    // sizes show that the GUI's image is the tool's image.
    const auto made = runCli (folder, { "make", "--cue", cue.getFullPathName(), "--out", fileset.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
    EXPECT_EQ (md5sumOf (out / "Album.bin"), md5sumOf (fileset / "IMAGE.DAT"));
    EXPECT_EQ ((out / "Album.bin").getSize(), (fileset / "IMAGE.DAT").getSize());
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (SheetCommands, ACancelledRefusedOrFailedCueExportLeavesNothing)
{
    importCue();
    const auto out = folder / "export";
    ASSERT_TRUE (out.createDirectory());

    // Cancelled while the image is being written.
    ui.chooseNext ({ out / "Album.cue" }).cancelJob ((int) ui.jobs.size(), -1);
    ui.answer ("OK");
    chooseFileMenuItem ("Export Cue Sheet...");
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1], "Ready|User abort.");
    // Neither the partial image nor the cue sheet is left behind.
    EXPECT_EQ (entriesOf (out), juce::StringArray());

    // An image of the same name is not replaced without asking.
    (out / "Album.bin").replaceWithText ("keep");
    // The chooser names Album.cue; the clash is with Album.bin beside it, and "No" to replacing
    // that file stops the export.
    ui.chooseNext ({ out / "Album.cue" }).answer ("No");
    chooseFileMenuItem ("Export Cue Sheet...");
    EXPECT_EQ (entriesOf (out), juce::StringArray ({ "Album.bin" }));
    EXPECT_EQ ((out / "Album.bin").loadFileAsString(), "keep");

    // Failed: a source file shortened since the import is found before a byte of the image is
    // written; the file the customer agreed to replace is kept until a new image is whole.
    makeCDTone (folder / "b.wav", 588 * 100);
    // "Yes" agrees to replace Album.bin, and "OK" dismisses the error box that follows.
    ui.chooseNext ({ out / "Album.cue" }).answer ("Yes").answer ("OK");
    chooseFileMenuItem ("Export Cue Sheet...");
    EXPECT_TRUE (ui.transcript()[ui.transcript().size() - 1].startsWith ("Error|Error opening file b.wav: "))
        << ui.transcript().joinIntoString ("\n");
    EXPECT_EQ (entriesOf (out), juce::StringArray ({ "Album.bin" }));
    EXPECT_EQ ((out / "Album.bin").loadFileAsString(), "keep");
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (SheetCommands, ThePQSheetHoldsTheTimesIsrcsAndTheChecksumsOfThePackageThisRunSends)
{
    importCue();
    // The private temp folder's entries before any export, to show that the fileset written for
    // the sheet is removed afterwards.
    const auto foldersBefore = temporaryEntries();

    // No package yet: the sheet is drawn from a fileset written for it alone.
    ui.chooseNext ({ folder / "disc.pdf" });
    chooseFileMenuItem ("Export PQ Sheet...");
    const auto lines = pdfTextLines (folder / "disc.pdf");
    EXPECT_EQ (temporaryEntries(), foldersBefore);

    // Lines read "track index start length", plus an ISRC or title where one is set. For example,
    // track 2's index 0 starts at 00:08:00 = 00:02:00 + 00:01:33 + 00:04:42, and "AA" is the
    // lead-out at the total length.
    for (auto* expected :
         { "Album title Cue Album", "Performer Cue Band", "MCN 4006381333931", "Total length 00:21:00",
           "Number of tracks 3", "01 00 00:00:00 00:02:00 DEA123400001", "01 01 00:02:00 00:01:33 First",
           "01 02 00:03:33 00:04:42", "02 00 00:08:00 00:00:10 DEA123400002", "02 01 00:08:10 00:05:65",
           "03 00 00:14:00 00:01:00", "03 01 00:15:00 00:06:00", "AA 01 00:21:00 lead-out" })
        EXPECT_TRUE (lines.contains (expected)) << expected << "\n" << lines.joinIntoString ("\n");

    // Step 2 makes the package this run uploads: its files, as they are delivered (the control
    // files deciphered on the way), hold the checksums on the sheet.
    click ("burnButton");
    // The burn step must succeed and lock editing before its package folder is read.
    ASSERT_TRUE (workspace().isEditingLocked()) << ui.transcript().joinIntoString ("\n");
    const auto package = workspace().getPackageState().workFolder;
    const auto delivered = folder / "delivered";
    ASSERT_TRUE (delivered.createDirectory());

    for (auto* name : { "DDPID", "DDPMS", "PQDESCR", "IMAGE.DAT", "CDTEXT.BIN" })
    {
        juce::FileInputStream in (package.getChildFile (name));
        ASSERT_TRUE (in.openedOk()) << name;
        juce::MemoryBlock content ((size_t) in.getTotalLength());
        // Names without a dot (DDPID, DDPMS, PQDESCR) are the enciphered control files; they are
        // read through the workspace's startup cipher, and the others are read as they are.
        const auto controlFile = ! juce::String (name).containsChar ('.');
        const auto read =
            controlFile ? readDecipheredAt (in, workspace().getStartupCipher(), content.getData(), content.getSize())
                        : in.read (content.getData(), (int) content.getSize());
        // Every file must be read whole; a short read fails with the file's name.
        ASSERT_EQ (read, (int) content.getSize()) << name;
        ASSERT_TRUE (delivered.getChildFile (name).replaceWithData (content.getData(), content.getSize()));
    }

    juce::String sums;
    // The folder is passed as $1, since sh takes the word after the script as $0, so the path is
    // never spliced into the command text; md5sum prints one "checksum  name" line per file, in
    // the order given.
    ASSERT_TRUE (runTool ({ "/bin/sh", "-c", "cd \"$1\" && md5sum DDPID DDPMS PQDESCR IMAGE.DAT CDTEXT.BIN", "sh",
                            delivered.getFullPathName() },
                          &sums))
        << sums;

    // While the package stands, the sheet is drawn from it: no fileset is written for it.
    const auto jobsBefore = ui.jobs.size();
    // Named without an extension; the export appends .pdf.
    ui.chooseNext ({ folder / "package" });
    chooseFileMenuItem ("Export PQ Sheet...");
    const auto packageLines = pdfTextLines (folder / "package.pdf");
    ASSERT_EQ (ui.jobs.size(), jobsBefore + 1);
    EXPECT_EQ (ui.jobs.back().status, "Writing the PQ sheet...");
    EXPECT_TRUE (packageLines.contains ("Master Untitled")) << packageLines.joinIntoString ("\n");
    // Exactly one entry more than before the burn; a fileset written for this sheet as well would
    // make two.
    EXPECT_EQ (temporaryEntries().size(), foldersBefore.size() + 1);

    juce::StringArray files;
    files.addLines (sums.trim());
    ASSERT_EQ (files.size(), 5);

    for (auto& file : files)
    {
        // Turns md5sum's "checksum  name" into "name checksum", the form the sheet prints. Both
        // sheets must hold each line, including the one drawn before the burn from its own
        // fileset.
        const auto line =
            file.fromFirstOccurrenceOf ("  ", false, false) + " " + file.upToFirstOccurrenceOf (" ", false, false);
        EXPECT_TRUE (lines.contains (line)) << line << "\n" << lines.joinIntoString ("\n");
        EXPECT_TRUE (packageLines.contains (line)) << line << "\n" << packageLines.joinIntoString ("\n");
    }

    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (SheetCommands, ACancelledPQSheetLeavesNeitherSheetNorFileset)
{
    importCue();
    const auto foldersBefore = temporaryEntries();

    // While the fileset is written, and while the sheet is drawn from it.
    ui.chooseNext ({ folder / "disc.pdf" }).cancelJob ((int) ui.jobs.size(), -1).answer ("OK");
    chooseFileMenuItem ("Export PQ Sheet...");
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1], "Ready|User abort.");

    // Adding 1 skips the fileset job, so this cancel hits the sheet drawn after it, which is then
    // the last job.
    ui.chooseNext ({ folder / "disc.pdf" }).cancelJob ((int) ui.jobs.size() + 1, 0);
    chooseFileMenuItem ("Export PQ Sheet...");
    EXPECT_EQ (ui.jobs.back().status, "Writing the PQ sheet...");

    EXPECT_FALSE ((folder / "disc.pdf").exists());
    // Only the fixture's audio and its cue sheet, in.cue, remain: no PDF and no fileset.
    EXPECT_EQ (entriesOf (folder.get()), juce::StringArray ({ "a.wav", "b.wav", "in.cue" }));
    EXPECT_EQ (temporaryEntries(), foldersBefore);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (SheetCommands, ADiscThatCantBeMasteredIsNotExported)
{
    // Track 2 lasts the last 2 seconds of a.wav.
    cue.replaceWithText ("FILE \"a.wav\" WAVE\n"
                         "  TRACK 01 AUDIO\n"
                         "    INDEX 01 00:00:00\n"
                         "  TRACK 02 AUDIO\n"
                         "    INDEX 01 00:10:00\n");
    ui.chooseNext ({ cue });
    chooseFileMenuItem ("Import Cue Sheet...");
    ASSERT_EQ (workspace().getProject().rowCount(), 3);

    const auto foldersBefore = temporaryEntries();
    const auto out = folder / "export";
    ASSERT_TRUE (out.createDirectory());

    const auto boxesBefore = ui.transcript().size();
    // Answers for both commands are queued up front: each export opens its chooser, and then an
    // "OK" closes its error box.
    ui.chooseNext ({ out / "Album.cue" }).answer ("OK").chooseNext ({ out / "Album.pdf" }).answer ("OK");
    chooseFileMenuItem ("Export Cue Sheet...");
    chooseFileMenuItem ("Export PQ Sheet...");

    auto boxes = ui.transcript();
    boxes.removeRange (0, boxesBefore);
    // Both commands refuse with the same check before starting any job, so nothing is written and
    // the temp folder is unchanged.
    EXPECT_EQ (boxes.joinIntoString ("\n"),
               "Error!|Track 2 is shorter than 4 seconds.\nError!|Track 2 is shorter than 4 seconds.");
    EXPECT_TRUE (ui.jobs.empty());
    EXPECT_EQ (entriesOf (out), juce::StringArray());
    EXPECT_EQ (temporaryEntries(), foldersBefore);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (SheetCommands, TheSheetItemsWaitWhileTheDiscPlays)
{
    importCue();
    EXPECT_EQ (sheetItems().joinIntoString (", "),
               "Import Cue Sheet... on, Export Cue Sheet... on, Export PQ Sheet... on");

    // Playback needs an open device, so the dummy device is opened in the workspace's device
    // manager first.
    ASSERT_TRUE (RealTimeDummyDeviceType::openIn (workspace().getAudioDeviceManager()));
    auto& play = findChild<juce::Button> (workspace(), "playButton");
    // Play toggles playback; the state is polled with pumpUntil instead of read at once.
    play.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return workspace().isPlaying(); }));
    EXPECT_EQ (sheetItems().joinIntoString (", "),
               "Import Cue Sheet... off, Export Cue Sheet... off, Export PQ Sheet... off");

    play.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return ! workspace().isPlaying(); }));
    EXPECT_EQ (sheetItems().joinIntoString (", "),
               "Import Cue Sheet... on, Export Cue Sheet... on, Export PQ Sheet... on");
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (SheetCommands, AnEnhancedCDIsExportedAsItsAudioSessionOnceTheCustomerAgrees)
{
    // Audio for the single audio track, and an ISO image made from a one-file tree for the data
    // session.
    makeCDTone (folder / "c.wav", 588 * 600);
    (folder / "tree").createDirectory();
    (folder / "tree" / "readme.txt").replaceWithText ("hello");
    ASSERT_TRUE (expectToolSucceeds ({ "genisoimage", "-quiet", "-R", "-J", "-o", (folder / "v.iso").getFullPathName(),
                                       (folder / "tree").getFullPathName() }));
    const auto projectFile = folder / "enhanced.json";
    // Lengths are in frames: track 1 has a 150-frame pause and 600 frames of c.wav, and the data
    // track's rows follow in dataRows.
    projectFile.replaceWithText (R"({ "audioLeadOutGap": 11250, "dataLeadInGap": 150,
        "rows": [ { "track": 1, "index": 0, "length": 150 },
                  { "track": 1, "index": 1, "length": 600, "folder": ".", "fileName": "c.wav" } ],
        "dataRows": [ { "track": 2, "index": 0, "length": 150 },
                      { "track": 2, "index": 1, "length": 200, "folder": ".", "fileName": "v.iso" } ] })");
    ui.chooseNext ({ projectFile });
    chooseFileMenuItem ("Open Project...");
    // The data rows make this an enhanced CD, which the cue export asks about before writing.
    ASSERT_FALSE (workspace().getProject().dataRows.empty()) << ui.transcript().joinIntoString ("\n");

    const auto out = folder / "export";
    ASSERT_TRUE (out.createDirectory());
    // "No" declines the audio-only export, and nothing is written.
    ui.chooseNext ({ out / "Enhanced.cue" }).answer ("No");
    chooseFileMenuItem ("Export Cue Sheet...");
    EXPECT_EQ (entriesOf (out), juce::StringArray());

    ui.chooseNext ({ out / "Enhanced.cue" }).answer ("Yes");
    chooseFileMenuItem ("Export Cue Sheet...");
    ASSERT_EQ (entriesOf (out), juce::StringArray ({ "Enhanced.bin", "Enhanced.cue" }))
        << ui.transcript().joinIntoString ("\n");
    // Only the audio session's track 1 is in the sheet: its pause at 0 and its index 1 at 150
    // frames.
    EXPECT_EQ (cdrdaoTimes (out / "Enhanced.cue"), juce::StringArray ({ "1/0 0", "1/1 150" }));

    const auto fileset = folder / "fileset";
    const auto made =
        runCli (folder, { "make", "--project", projectFile.getFullPathName(), "--out", fileset.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
    // The tool names the audio session's image IMAGE01.DAT, which must be byte for byte the
    // exported .bin.
    EXPECT_EQ (md5sumOf (out / "Enhanced.bin"), md5sumOf (fileset / "IMAGE01.DAT"));
    EXPECT_TRUE (ui.scriptFinished());
}
