/*
 * Checks the words the burner and copier show when a drive job fails or is stopped. The drives are
 * DriveDouble drives and an ImageDrive, and a RecordingView can press stop at a chosen status.
 * ScriptedInteraction records each box as "title|text" and answers it from a queue of answers.
 * Each test queues one "OK" per expected box, so comparing transcripts catches an extra or missing
 * box. The burner tests also check that the burner's audio file lies in a folder under the private
 * temp folder, that this folder goes away with the burner, and that a reused burner keeps its
 * rendered file for a second disc.
 */
#include "core/PrivateTempFolder.h"
#include "drive/CDCopier.h"
#include "drive/ImageDrive.h"
#include "drive/TestCDBurner.h"
#include "support/AudioFixtures.h"
#include "support/DriveDoubles.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// The box a successful burn ends with; title and text are joined by "|" as in every transcript
// line.
const juce::String readyText = "Test CD is ready!|Before proceeding to Step 3, Upload, please listen through the "
                               "entire test CD carefully.";

// privateTempFolder reports problems through its error argument, which is dropped here; only the
// folder is used, to compare against the burner's folder.
juce::File privateTempFolderForTest()
{
    juce::String error;
    return privateTempFolder (error);
}

// A one-track project shared by the burner tests: track 1 index 1 is a tone of 588 × 2000 samples,
// which at 588 stereo samples per CD sector is 2000 sectors, the length the row is given.
struct BurnFixture
{
    BurnFixture()
    {
        project.reset();
        project.rows = { fileRow (1, 1, makeCDTone (temp / "a.wav", 588 * 2000), 2000) };
        project.layoutProject();
    }

    // Declared first, so the temp folder is built before project and ui and destroyed after them.
    TemporaryFolder temp;
    CDItem project;
    ScriptedInteraction ui;
};
} // namespace

TEST (DriveJobMessages, TheBurnerTellsEveryFailureInTheWordsOfTheDialog)
{
    // Each case changes the drive, the view or the project before the burn, and names the single
    // box it must end with.
    struct Case
    {
        const char* name;
        std::function<void (DriveDouble&, RecordingView&, CDItem&)> setUp;
        juce::StringArray transcript;
    };

    // A stop during rendering ends in "Ready!". A stop during the write ends in the drive's device
    // error, unless the drive ignores the stop and finishes, in which case the abort is shown as
    // an error.
    const std::vector<Case> cases {
        { "drive refuses session-at-once",
          [] (DriveDouble& d, RecordingView&, CDItem&) { d.sessionAtOnce = false; },
          { "Error!|SAO recording mode not supported by drive." } },
        { "the write fails",
          [] (DriveDouble& d, RecordingView&, CDItem&) { d.writeSucceeds = false; },
          { "Error!|Device error:\nThe drive said no." } },
        { "stop while rendering",
          [] (DriveDouble&, RecordingView& v, CDItem&) { v.stopOnStatus = "Writing temporary files"; },
          { "Ready!|User abort." } },
        { "stop while writing",
          [] (DriveDouble&, RecordingView& v, CDItem&) { v.stopOnProgressAfterStatus = "Writing..."; },
          { "Error!|Device error:\nThe drive said no." } },
        { "stop during a write that still succeeds",
          [] (DriveDouble& d, RecordingView& v, CDItem&) {
              // With ignoresStop set, the double's write still succeeds after the stop request.
              d.ignoresStop = true;
              v.stopOnProgressAfterStatus = "Writing...";
          },
          { "Error!|User abort." } },
        { "a source file that can't be opened",
          [] (DriveDouble&, RecordingView&, CDItem& p) { p.rows.front()->fileName = "missing.wav"; },
          { "Error!|Error creating temporary file(s)." } },
        { "drive refuses track-at-once for the data session",
          [] (DriveDouble& d, RecordingView&, CDItem& p) {
              // Track-at-once matters only once a data session follows the audio, so the case
              // gives the project a data row built from a small ISO volume.
              d.trackAtOnce = false;
              const auto folder = juce::File (p.rows.front()->folder);
              (folder / "tree").createDirectory();
              (folder / "tree" / "readme.txt").replaceWithText ("data");
              // genisoimage must be installed; the volume holds one text file.
              expectToolSucceeds ({ "genisoimage", "-quiet", "-o", (folder / "v.iso").getFullPathName(),
                                    (folder / "tree").getFullPathName() });
              // The data row's length is the volume size in 2048-byte sectors; the integer
              // division drops any partial sector.
              p.dataRows = { fileRow (2, 1, folder / "v.iso", (int) (folder / "v.iso").getSize() / 2048) };
          },
          { "Error!|TAO recording mode not supported by drive." } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh fixture, drive and view for each case keep one case's changes out of the next.
        BurnFixture fixture;
        DriveDouble drive;
        RecordingView view;
        c.setUp (drive, view, fixture.project);

        juce::File audioFile;

        {
            // The burner is scoped so that its destructor runs before the final check on its
            // folder.
            TestCDBurner burner (fixture.project, fixture.ui);
            // One queued answer for the one box each case expects.
            fixture.ui.answer ("OK");
            EXPECT_FALSE (burner.burn (drive, 0, view));
            EXPECT_EQ (fixture.ui.transcript().joinIntoString ("\n"), c.transcript.joinIntoString ("\n"));
            // The path is kept after the burner is gone, so its folder can be checked afterwards.
            audioFile = burner.getAudioFile();
            ASSERT_TRUE (audioFile.getParentDirectory().isDirectory());
            EXPECT_TRUE (audioFile.getParentDirectory().isAChildOf (privateTempFolderForTest()));
        }

        // The burner's own folder goes with it, and nothing else.
        EXPECT_FALSE (audioFile.getParentDirectory().exists());
    }
}

TEST (DriveJobMessages, AStartAfterAFailedOrStoppedPreparationPreparesAgainAndASecondDiscReusesIt)
{
    BurnFixture fixture;
    DriveDouble drive;
    TestCDBurner burner (fixture.project, fixture.ui);

    // A single burner runs four times: stopped while rendering, refused for SAO, then two
    // successful burns.
    RecordingView stopped;
    stopped.stopOnStatus = "Writing temporary files";
    fixture.ui.answer ("OK");
    EXPECT_FALSE (burner.burn (drive, 0, stopped));
    // A stop during rendering leaves no audio file behind, so the next start must render again.
    EXPECT_FALSE (burner.getAudioFile().exists());

    drive.sessionAtOnce = false;
    RecordingView refused;
    fixture.ui.answer ("OK");
    EXPECT_FALSE (burner.burn (drive, 0, refused));
    // The SAO refusal comes before anything reaches the drive, so the double records no write.
    EXPECT_FALSE (drive.written.has_value());

    drive.sessionAtOnce = true;
    RecordingView first;
    fixture.ui.answer ("OK");
    ASSERT_TRUE (burner.burn (drive, 0, first));
    EXPECT_TRUE (first.statuses.contains ("Writing temporary files"));
    ASSERT_TRUE (drive.written.has_value());
    // The written file holds 2000 × 2352 bytes of audio after audioDataOffset, matching the
    // fixture's 2000-sector tone.
    EXPECT_EQ (drive.written->audioFile.getSize() - drive.written->audioDataOffset, (juce::int64) 2000 * 2352);
    // A requested speed of 0 reaches the drive as 7056.
    EXPECT_EQ (drive.written->speedKBps, 7056);

    RecordingView second;
    fixture.ui.answer ("OK");
    // The second disc asks for 3528, which is passed through unchanged, and it reuses the file
    // rendered for the first disc.
    ASSERT_TRUE (burner.burn (drive, 3528, second));
    EXPECT_FALSE (second.statuses.contains ("Writing temporary files"));
    EXPECT_EQ (drive.written->speedKBps, 3528);

    // The four boxes in run order: the abort, the SAO refusal, and a ready box for each disc.
    juce::StringArray expected { "Ready!|User abort.", "Error!|SAO recording mode not supported by drive." };
    expected.add (readyText);
    expected.add (readyText);
    EXPECT_EQ (fixture.ui.transcript(), expected);
}

TEST (DriveJobMessages, AWriteStoppedOnTheImageDriveLeavesItBlank)
{
    BurnFixture fixture;
    // The image drive writes into its own subfolder of the fixture's temp folder.
    ImageDrive drive (fixture.temp / "image");
    RecordingView view;
    view.stopOnProgressAfterStatus = "Writing...";
    TestCDBurner burner (fixture.project, fixture.ui);
    fixture.ui.answer ("OK");

    EXPECT_FALSE (burner.burn (drive, 0, view));
    EXPECT_EQ (fixture.ui.transcript(),
               juce::StringArray ("Error!|Device error:\nThe write was stopped; the image is incomplete."));
    // A write stopped partway leaves the image drive reporting a blank medium and an empty folder;
    // if not, the folder's file names are printed.
    EXPECT_TRUE (drive.getMediumState().blank);
    EXPECT_TRUE (fileNames (fixture.temp / "image").isEmpty())
        << fileNames (fixture.temp / "image").joinIntoString (" ");
}

TEST (DriveJobMessages, TheCopierTellsEveryFailureAndResetsTheProjectWhenRowsWouldReferToMissingAudio)
{
    // Two tracks with an all-zero catalogue number. Track 2 starts at 1000 with its second value
    // at 1150, and both tracks carry ISRC strings.
    DiscSessionLayout twoTracks;
    twoTracks.mcn = "0000000000000";
    twoTracks.tracks = { { 0, 0, 999, {}, "000000000000" }, { 1000, 1150, 1999, {}, "usabc2400002 " } };

    // projectReset says whether the copier cleared the project, which shows as the disc title
    // being emptied; rows stay empty in every case.
    struct Case
    {
        const char* name;
        std::function<void (DriveDouble&, RecordingView&)> setUp;
        juce::StringArray transcript;
        bool projectReset;
    };

    // Cases where the drive reports a device error, or the read is stopped, clear the project.
    // Refusals of the disc's shape (no session, three sessions, no audio) leave the title. The
    // failing read is at sector 1999, the last sector of track 2.
    const std::vector<Case> cases {
        { "session information unreadable",
          [] (DriveDouble& d, RecordingView&) { d.sessions = -1; },
          { "Error!|Could not read session info.", "Error!|Device error:\nThe drive said no." },
          true },
        { "no session",
          [] (DriveDouble& d, RecordingView&) { d.sessions = 0; },
          { "Error!|No session found on the disc." },
          false },
        { "three sessions",
          [] (DriveDouble& d, RecordingView&) { d.sessions = 3; },
          { "Error!|Disc contains more than 2 sessions." },
          false },
        { "layout unreadable",
          [] (DriveDouble& d, RecordingView&) { d.layout.reset(); },
          { "Error!|Could not read session layout.", "Error!|Device error:\nThe drive said no." },
          true },
        { "no audio tracks",
          [] (DriveDouble& d, RecordingView&) { d.layout = DiscSessionLayout {}; },
          { "Error!|No audio session." },
          false },
        { "a read fails",
          [] (DriveDouble& d, RecordingView&) { d.failReadAtSector = 1999; },
          { "Error!|Reading CD audio failed.", "Error!|Device error:\nThe drive said no." },
          true },
        { "stop while reading audio",
          [] (DriveDouble&, RecordingView& v) { v.stopOnProgressAfterStatus = "Reading audio..."; },
          { "Ready!|User abort." },
          true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder temp;
        DriveDouble drive;
        drive.layout = twoTracks;
        RecordingView view;
        c.setUp (drive, view);

        CDItem project;
        project.reset();
        project.discTitle = "kept unless reset";
        ScriptedInteraction ui;

        // One "OK" per expected box, so the two-box cases are answered in full.
        for (int i = 0; i < c.transcript.size(); ++i)
            ui.answer ("OK");

        EXPECT_FALSE (CDCopier (project, temp.get(), ui).copy (drive, 0, view));
        EXPECT_EQ (ui.transcript(), c.transcript);
        // discTitle was set before the copy, so it is empty only when the copier reset the
        // project.
        EXPECT_EQ (project.discTitle.isEmpty(), c.projectReset);
        EXPECT_TRUE (project.rows.empty());
    }
}

TEST (DriveJobMessages, ACopiedDiscTakesNoZeroCodesAndReadsOnlyTheAudioSessionOfTwo)
{
    TemporaryFolder temp;
    DriveDouble drive;
    // With two sessions, the copier reads only the audio session and reports "Reading audio
    // session...".
    drive.sessions = 2;
    // The all-zero MCN and first ISRC are dropped; the second ISRC, given in lower case with a
    // trailing space, comes back as "USABC2400002".
    drive.layout =
        DiscSessionLayout { "0000000000000",
                            { { 0, 0, 999, {}, "000000000000" }, { 1000, 1150, 1999, {}, "usabc2400002 " } } };
    RecordingView view;
    CDItem project;
    project.reset();
    ScriptedInteraction ui;

    ASSERT_TRUE (CDCopier (project, temp.get(), ui).copy (drive, 0, view));
    EXPECT_TRUE (view.statuses.contains ("Reading audio session..."));
    EXPECT_TRUE (project.mcn.isEmpty());
    EXPECT_TRUE (project.firstRow->isrc.isEmpty());
    // Three rows: track 1 index 1, track 2's index 0 pregap of 1150 − 1000 = 150 frames, and track
    // 2 index 1.
    ASSERT_EQ (project.rows.size(), 3u);
    EXPECT_EQ (project.rows[1]->index, 0);
    EXPECT_EQ (project.rows[1]->length.getTotalFrames(), 150);
    EXPECT_EQ (project.rows[1]->isrc, "USABC2400002");
    // The audio file holds the 2000 × 2352 bytes read from sectors 0 to 1999, plus 104 bytes
    // beyond them.
    EXPECT_EQ ((temp / "audio.wav").getSize() - 104, (juce::int64) 2000 * 2352);
}
