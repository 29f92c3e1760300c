/*
 * Burns projects into the folder-backed image drive and checks the written disc.bin, disc.cue and
 * disc.cdt against the project and against independent readers: CDCopier reading the image back,
 * sox decoding audio, libcdio's cd-info and cue driver, and the DDP writer's IMAGE.DAT. Two
 * project builders cover pauses, index points, ISRCs and a carry that leaves a partial last frame.
 * burnToImage and copyFromImage each open a fresh ImageDrive on the same folder, so a copy sees
 * only what a burn left on disk. Further tests feed CDCopier hand-written cue sheets and a
 * hand-altered CD-Text file to reach its error and warning paths.
 */
#include "project/CDTextPacks.h"
#include "ddp/DDPWriter.h"
#include "drive/CDCopier.h"
#include "drive/ImageDrive.h"
#include "drive/TestCDBurner.h"
#include "support/AudioFixtures.h"
#include "support/DriveDoubles.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

// libcdio's header is C, so its declarations need C linkage here.
extern "C"
{
#include <cdio/cdio.h>
}

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** A row with CD-Text, for the index-1 rows. */
RowPtr titledRow (RowPtr row, const juce::String& title, const juce::String& performer)
{
    // Sets the text on the given row and returns that same row, so the call can sit inside a row
    // list.
    row->title = title;
    row->performer = performer;
    return row;
}

/** Three tracks: a 3-second pause before track 1, whose index points 2 and 3 follow at 10 and 20
    seconds; track 2 with a 2-second pause and its ISRC on it; track 3 without a pause. */
void makeIndexedProject (CDItem& project, const juce::File& folder)
{
    // At 588 samples a frame, a is 2000 frames and b is 700.
    const auto a = makeCDTone (folder / "a.wav", 588 * 2000);
    const auto b = makeCDTone (folder / "b.wav", 588 * 700);
    // Mono goes through the conversion path; at 16 bits it is not dithered, whose random sequence
    // runs on from job to job and would make every rendering differ.
    const auto c = makeTone (folder / "c.flac", 588 * 500 + 100, "-r 44100 -c 1 -b 16");

    project.reset();
    project.mcn = "4006381333931";
    project.discTitle = "Round Trip";
    project.discPerformer = "The Image Drive";
    // Track 1's ISRC is kept on firstRow, not on the pause row in rows.
    project.firstRow->isrc = "DEA123400001";

    // 150 frames is a 2-second pause, and the ISRC set on it is the one track 2 reports.
    auto track2Pause = pauseRow (2, 0, 150);
    track2Pause->isrc = "DEA123400002";
    auto track3 = titledRow (fileRow (3, 1, c, 500, 100), "Third", "Gamma");
    track3->isrc = "DEA123400003";

    // The 225-frame first row is the 3-second pause. Track 1's index 2 and 3 rows take their last
    // arguments, 750 and 1500, which are 10 and 20 seconds at 75 frames a second.
    project.rows = { pauseRow (1, 0, 225),
                     titledRow (fileRow (1, 1, a, 750), "First", "Alpha"),
                     fileRow (1, 2, a, 750, 0, 0, 750),
                     fileRow (1, 3, a, 500, 0, 0, 1500),
                     track2Pause,
                     titledRow (fileRow (2, 1, b, 690, 0, 10), "Second", "Beta"),
                     track3 };
    project.layoutProject();
}

/** One file whose last frame is 412 sample frames long. */
void makeCarryProject (CDItem& project, const juce::File& folder)
{
    project.reset();
    // 588 * 1000 + 412 samples is 1000 whole frames and 412 samples of one more, passed on as the
    // row's carry.
    project.rows = { titledRow (fileRow (1, 1, makeCDTone (folder / "carry.wav", 588 * 1000 + 412), 1000, 412), "Carry",
                                "Delta") };
    project.layoutProject();
}

bool burnToImage (CDItem& project, const juce::File& imageFolder, ScriptedInteraction& ui)
{
    // A new drive on the folder each time, so nothing passes between burn and copy except the
    // files on disk.
    ImageDrive drive (imageFolder);
    RecordingView view;
    TestCDBurner burner (project, ui);
    // OK dismisses the ready notice the burner shows at the end.
    ui.answer ("OK");
    return burner.burn (drive, 0, view);
}

bool copyFromImage (CDItem& copy, const juce::File& imageFolder, const juce::File& audioFolder, ScriptedInteraction& ui)
{
    ImageDrive drive (imageFolder);
    RecordingView view;
    // Reset before reading, so nothing from earlier is mixed into the rows read from the image.
    copy.reset();
    return CDCopier (copy, audioFolder, ui).copy (drive, 0, view);
}

/** The rows of a copy against the rows that were burnt: each row starts where it started on the
    burnt disc, in one file at its disc address, and holds its silence before the audio. The last
    row takes the frame that its carry began. */
void expectCopiedRows (const CDItem& original, const CDItem& copy, const juce::File& audioFolder)
{
    ASSERT_EQ (copy.rowCount(), original.rowCount());
    EXPECT_EQ (copy.mcn, original.mcn);
    EXPECT_EQ (copy.discTitle, original.discTitle);
    EXPECT_EQ (copy.discPerformer, original.discPerformer);
    EXPECT_EQ (copy.firstRow->isrc, original.firstRow->isrc);

    // The loop starts at index 1; the disc-level fields and firstRow's ISRC are compared above.
    for (int i = 1; i < original.rowCount(); ++i)
    {
        SCOPED_TRACE ("row " + juce::String (i).toStdString());
        const auto& was = *original.getRow (i);
        const auto& is = *copy.getRow (i);
        // The burn pads a partial last frame to a whole sector, so the copy's last row is one
        // frame longer: a 1000-frame row with a 412-sample carry is copied as 1001 frames.
        const auto extraFrame = i == original.rowCount() - 1 && original.hasPartialLastFrame() ? 1 : 0;

        EXPECT_EQ (is.track, was.track);
        EXPECT_EQ (is.index, was.index);
        EXPECT_EQ (is.start.getTotalFrames(), was.start.getTotalFrames());
        // The copy's audio.wav begins at the disc's frame 150, so a row starting at frame 375 is
        // read from offset 225.
        EXPECT_EQ (is.fileOffset.getTotalFrames(), was.start.getTotalFrames() - 150);
        // The copy keeps no index offset or carry, so any index offset is folded into the copied
        // row's length.
        EXPECT_EQ (is.length.getTotalFrames(), was.length.getTotalFrames() + was.indexOffset + extraFrame);
        EXPECT_EQ (is.carrySamples, 0);
        EXPECT_EQ (is.indexOffset, 0);
        EXPECT_EQ (is.isrc, was.isrc);
        EXPECT_EQ (is.title, was.title);
        EXPECT_EQ (is.performer, was.performer);
        EXPECT_EQ (is.getSourceFile(), audioFolder / "audio.wav");
    }
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace

TEST (DiscImageRoundTrip, CopyingABurntImageGivesBackTheRowsCodesCDTextAndAudio)
{
    struct Case
    {
        const char* name;
        void (*make) (CDItem&, const juce::File&);
    };

    // Both builders go through the same burn, copy and compare steps.
    for (auto& c : { Case { "pause before track 1, index points 2 and 3", makeIndexedProject },
                     Case { "carry of 412 samples", makeCarryProject } })
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder temp;
        CDItem project;
        c.make (project, temp.get());
        ScriptedInteraction ui;

        ASSERT_TRUE (burnToImage (project, temp / "image", ui)) << ui.transcript().joinIntoString ("\n");
        // The ready notice is the only message a successful burn shows.
        EXPECT_EQ (ui.transcript(),
                   juce::StringArray ("Test CD is ready!|Before proceeding to Step 3, Upload, please listen through "
                                      "the entire test CD carefully."));

        CDItem copy;
        (temp / "copy").createDirectory();
        ScriptedInteraction copyUi;
        ASSERT_TRUE (copyFromImage (copy, temp / "image", temp / "copy", copyUi))
            << copyUi.transcript().joinIntoString ("\n");
        // A clean image copies without any dialog.
        EXPECT_TRUE (copyUi.boxes.empty()) << copyUi.transcript().joinIntoString ("\n");

        // Lays out the copy so its rows have start positions to compare.
        copy.layoutProject();
        expectCopiedRows (project, copy, temp / "copy");

        // sox decodes the copied WAV; its samples are the image's, sample for sample.
        const auto image = bytesOf (temp / "image" / "disc.bin");
        EXPECT_TRUE (soxCDAudio (temp / "copy" / "audio.wav", temp.get()) == image);
        // disc.bin holds the audio from frame 150 up to the end marker, less the audio lead-out,
        // at 2352 bytes a sector.
        EXPECT_EQ ((juce::int64) image.getSize(), (juce::int64) (project.endMarker->start.getTotalFrames() - 150
                                                                 - project.audioLeadOutMarker->length.getTotalFrames())
                                                      * 2352);
    }
}

TEST (DiscImageRoundTrip, ACarryOf412EndsTheDiscOnAWholeFrameOfSilence)
{
    TemporaryFolder temp;
    CDItem project;
    makeCarryProject (project, temp.get());
    ScriptedInteraction ui;
    ASSERT_TRUE (burnToImage (project, temp / "image", ui));

    const auto image = bytesOf (temp / "image" / "disc.bin");
    // 1000 whole frames plus the padded partial one give 1001 sectors.
    ASSERT_EQ (image.getSize(), (size_t) 1001 * 2352);

    const auto tone = soxCDAudio (temp / "carry.wav", temp.get());
    EXPECT_EQ (std::memcmp (image.getData(), tone.getData(), tone.getSize()), 0);
    // The rest of the last sector is 588 - 412 = 176 sample frames of silence, at 4 bytes each for
    // two 16-bit channels.
    EXPECT_TRUE (juce::MemoryBlock (static_cast<const char*> (image.getData()) + tone.getSize(), 176 * 4)
                 == silenceBytes (176));
    // Track 1's index 1 sits at the very start of disc.bin.
    EXPECT_TRUE ((temp / "image" / "disc.cue").loadFileAsString().contains ("INDEX 01 00:00:00"));
}

TEST (DiscImageRoundTrip, TheImageHoldsTheDDPImageFromTrack1On)
{
    TemporaryFolder temp;
    CDItem project;
    makeIndexedProject (project, temp.get());
    ScriptedInteraction ui;
    ASSERT_TRUE (burnToImage (project, temp / "image", ui));

    (temp / "ddp").createDirectory();
    ScriptedInteraction ddpUi;
    ASSERT_TRUE (DDPWriter (project, ddpUi).writeDDP (temp / "ddp", false, nullptr))
        << ddpUi.transcript().joinIntoString ("\n");

    const auto ddpImage = bytesOf (temp / "ddp" / "IMAGE.DAT");
    const auto image = bytesOf (temp / "image" / "disc.bin");
    // IMAGE.DAT holds 150 sectors more than disc.bin at its start; the comparison skips those and
    // expects every later byte to match.
    ASSERT_EQ (ddpImage.getSize(), image.getSize() + 150 * 2352);
    const auto* ddpBytes = static_cast<const char*> (ddpImage.getData()) + 150 * 2352;
    const auto* imageBytes = static_cast<const char*> (image.getData());
    // std::mismatch stops at the first differing byte, so the distance equals the image size only
    // when all bytes agree.
    const auto firstDifference = std::mismatch (imageBytes, imageBytes + image.getSize(), ddpBytes).first - imageBytes;
    EXPECT_EQ (firstDifference, (std::ptrdiff_t) image.getSize())
        << "first difference in sector " << firstDifference / 2352;
}

TEST (DiscImageRoundTrip, CdInfoReadsTheBurntTracksCatalogueAndCDText)
{
    TemporaryFolder temp;
    CDItem project;
    makeIndexedProject (project, temp.get());
    ScriptedInteraction ui;
    ASSERT_TRUE (burnToImage (project, temp / "image", ui));

    const auto cue = temp / "image" / "disc.cue";
    juce::String output;
    ASSERT_TRUE (
        runTool ({ "cd-info", "--no-header", "--no-device-info", "--cue-file", cue.getFullPathName() }, &output))
        << output;

    // Every track's index 1 as an LSN, where the project's layout puts it.
    for (int t = 1; t <= 3; ++t)
    {
        // LSN 0 is frame 150, so a row starting at frame 375 has LSN 225.
        int lsn = -1;

        for (auto& row : project.rows)
            if (row->track == t && row->index == 1)
                lsn = row->start.getTotalFrames() - 150;

        // cd-info prints each LSN zero-padded to six digits, followed by the track's format.
        EXPECT_TRUE (output.contains ("  " + juce::String (t) + ": ")
                     && output.contains (juce::String (lsn).paddedLeft ('0', 6) + " audio"))
            << "track " << t << " at " << lsn << "\n"
            << output;
    }

    EXPECT_TRUE (output.contains ("Media Catalog Number (MCN): 4006381333931")) << output;

    for (auto* text : { "TITLE: Round Trip", "PERFORMER: The Image Drive", "TITLE: First", "PERFORMER: Alpha",
                        "TITLE: Second", "TITLE: Third", "PERFORMER: Gamma" })
        EXPECT_TRUE (output.contains (text)) << text << "\n" << output;

    // cd-info prints ISRCs only for hardware drives; ask libcdio's image driver directly.
    auto* cdio = cdio_open_cue (cue.getFullPathName().toRawUTF8());
    // The image driver must accept the written cue sheet before any ISRC can be read.
    ASSERT_NE (cdio, nullptr);

    // Track 1's ISRC comes from firstRow and track 2's from its pause row.
    for (auto [track, isrc] : { std::pair { 1, "DEA123400001" }, { 2, "DEA123400002" }, { 3, "DEA123400003" } })
    {
        auto* text = cdio_get_track_isrc (cdio, (track_t) track);
        EXPECT_STREQ (text, isrc) << "track " << track;
        // Each returned string is allocated by libcdio and freed with cdio_free.
        cdio_free (text);
    }

    cdio_destroy (cdio);
}

TEST (DiscImageRoundTrip, AHandWrittenCueSheetWithASoxImageCopiesIntoTheExpectedRows)
{
    TemporaryFolder temp;
    const auto image = temp / "image";
    image.createDirectory();

    // 50 seconds of tone in whole sectors, as a mastering tool would leave it beside its cue sheet.
    expectToolSucceeds ({ "sox", "-n", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer", "-L", "-t", "raw",
                          (image / "disc.bin").getFullPathName(), "synth", "50", "sine", "300" });
    (image / "disc.cue")
        .replaceWithText ("REM written by hand\n"
                          "CATALOG 0724384960650\n"
                          "FILE \"master.wav\" WAVE\n"
                          "  TRACK 01 AUDIO\n"
                          "    ISRC GBAYE0000001\n"
                          "    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n"
                          "    ISRC GBAYE0000002\n"
                          "    INDEX 00 00:20:00\n"
                          "    INDEX 01 00:22:00\n"
                          "    INDEX 02 00:30:00\n"
                          "  TRACK 03 AUDIO\n"
                          "    ISRC GBAYE0000003\n"
                          "    INDEX 01 00:40:00\n");

    CDItem copy;
    ScriptedInteraction ui;
    // OK dismisses the warning that no CD-Text was found.
    ui.answer ("OK");
    ASSERT_TRUE (copyFromImage (copy, image, temp.get(), ui)) << ui.transcript().joinIntoString ("\n");
    EXPECT_EQ (ui.transcript(), juce::StringArray ("Warning!|No CD-Text on the disk or CD-Text unaware drive."));

    struct Row
    {
        int track, index, fileOffset, length;
        const char* isrc;
    };

    // Rows follow the cue times at 75 frames a second. Track 2's index 0 runs from 1500 to 1650
    // (150 frames), index 1 to 2250 (600) and index 2 to 3000 (750). Track 3 runs to the 50-second
    // end: 3750 - 3000 = 750. Each ISRC lands on its track's first row, but track 1's goes to
    // firstRow, so its row has none.
    const std::vector<Row> expected { { 1, 1, 0, 1500, "" },
                                      { 2, 0, 1500, 150, "GBAYE0000002" },
                                      { 2, 1, 1650, 600, "" },
                                      { 2, 2, 2250, 750, "" },
                                      { 3, 1, 3000, 750, "GBAYE0000003" } };

    EXPECT_EQ (copy.mcn, "0724384960650");
    EXPECT_EQ (copy.firstRow->isrc, "GBAYE0000001");
    ASSERT_EQ (copy.rows.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE ("row " + std::to_string (i + 1));
        const auto& row = *copy.rows[i];
        EXPECT_EQ (row.track, expected[i].track);
        EXPECT_EQ (row.index, expected[i].index);
        EXPECT_EQ (row.fileOffset.getTotalFrames(), expected[i].fileOffset);
        EXPECT_EQ (row.length.getTotalFrames(), expected[i].length);
        EXPECT_EQ (row.isrc, expected[i].isrc);
    }

    // The single copied audio.wav decodes to exactly the bytes of disc.bin.
    EXPECT_TRUE (soxCDAudio (temp / "audio.wav", temp.get()) == bytesOf (image / "disc.bin"));
}

TEST (DiscImageRoundTrip, ACueSheetThatReachesPastItsImageFailsInsteadOfCopyingSilence)
{
    TemporaryFolder temp;
    const auto image = temp / "image";
    image.createDirectory();
    // 10 seconds is 750 sectors, but the cue puts track 2 at 20 seconds, frame 1500, beyond the
    // image's end.
    expectToolSucceeds ({ "sox", "-n", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer", "-L", "-t", "raw",
                          (image / "disc.bin").getFullPathName(), "synth", "10", "sine", "300" });
    (image / "disc.cue")
        .replaceWithText ("FILE \"disc.bin\" BINARY\n"
                          "  TRACK 01 AUDIO\n"
                          "    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n"
                          "    INDEX 01 00:20:00\n");

    CDItem copy;
    copy.discTitle = "before";
    ScriptedInteraction ui;
    ui.answer ("OK");
    // The copy fails with the track-information error and leaves the project without rows.
    EXPECT_FALSE (copyFromImage (copy, image, temp.get(), ui));
    EXPECT_EQ (ui.transcript(), juce::StringArray ("Error!|Could not read track information."));
    EXPECT_TRUE (copy.rows.empty());
}

TEST (DiscImageRoundTrip, CDTextCharactersOutsideISO88591AreCopiedAsQuestionMarks)
{
    TemporaryFolder temp;
    CDItem project;
    makeCarryProject (project, temp.get());
    // A four-letter title, so it can be found in disc.cdt's packs.
    project.rows[0]->title = "CafX";
    ScriptedInteraction ui;
    ASSERT_TRUE (burnToImage (project, temp / "image", ui));

    // A disc whose title holds a C1 control byte, in a pack with a correct CRC.
    juce::MemoryBlock packs;
    (temp / "image" / "disc.cdt").loadFileAsData (packs);
    auto* bytes = static_cast<uint8_t*> (packs.getData());
    const auto* end = bytes + packs.getSize();
    const char title[] = "CafX";
    // Searches for the title's four bytes without the terminating zero.
    auto* found = std::search (bytes, bytes + packs.getSize(), title, title + 4);
    ASSERT_NE (found, end);
    // 0x85 replaces the X; in ISO 8859-1 it is a C1 control code, with no printable character.
    found[3] = 0x85;
    // Packs are 18 bytes long, so rounding the offset down to a multiple of 18 gives the start of
    // the pack that holds the byte, e.g. offset 40 gives 36.
    auto* pack = bytes + (found - bytes) / 18 * 18;
    // The CRC is recomputed over the altered pack and stored high byte first in bytes 16 and 17,
    // so the pack still checks out.
    const auto crc = cdTextCrc (pack);
    pack[16] = (uint8_t) (crc >> 8);
    pack[17] = (uint8_t) crc;
    (temp / "image" / "disc.cdt").replaceWithData (packs.getData(), packs.getSize());

    CDItem copy;
    ScriptedInteraction copyUi;
    copyUi.answer ("OK");
    ASSERT_TRUE (copyFromImage (copy, temp / "image", temp.get(), copyUi));
    EXPECT_EQ (copyUi.transcript(), juce::StringArray ("Warning!|Invalid character(s) found in CD text! They will be "
                                                       "replaced by a question mark (?)."));
    // Only the control byte becomes a question mark; the other letters are kept.
    EXPECT_EQ (copy.rows[0]->title, "Caf?");
}
