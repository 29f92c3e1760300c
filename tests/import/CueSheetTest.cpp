/*
 * Drives the cue-sheet importer with generated audio files and scripted dialogs, and checks both
 * its refusals and the rows it builds. CueFixture makes the audio once per test in a temporary
 * folder and writes each sheet to the same disc.cue there, so FILE names resolve against that
 * folder. Each load gets its own ScriptedInteraction, which records every message box, and its own
 * CDItem, whose rows, index offsets, lengths and file offsets are compared frame by frame. Times
 * are counted in CD frames of 588 sample frames, 75 per second, so 00:02:00 is 150 frames.
 */
#include "import/CueSheet.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** a.wav: 10 s of CD audio; b.flac: 6 s at 24 bits; odd.wav: 5 s and 100 sample frames. */
struct CueFixture
{
    // Lengths are given in sample frames as multiples of 588, one CD frame. So 588 * 750 is 750
    // frames and a.wav ends exactly at 00:10:00, while odd.wav's extra 100 samples end it inside
    // its 376th frame. 48k.wav exists only to be refused for its rate.
    CueFixture()
    {
        makeCDTone (tmp / "a.wav", 588 * 750);
        makeTone (tmp / "b.flac", 588 * 450, "-r 44100 -c 2 -b 24");
        makeCDTone (tmp / "odd.wav", 588 * 375 + 100);
        makeTone (tmp / "48k.wav", 48000, "-r 48000 -c 2 -b 16");
    }

    // Every call overwrites the same disc.cue, which is why each expected error names that file;
    // the returned File is what cueSheet::load receives.
    juce::File write (const char* utf8) const
    {
        const auto file = tmp / "disc.cue";
        file.replaceWithText (juce::String::fromUTF8 (utf8));
        return file;
    }

    TemporaryFolder tmp;
};
} // namespace

// Each case must make load return false and show exactly one box. Its text starts with "Line " and
// names the line that caused the refusal, and the project is left with no rows and no MCN.
TEST (CueSheet, EveryLineThatCannotBeHonouredIsAnErrorNamingItsLine)
{
    CueFixture fixture;

    struct Case
    {
        const char* cue;
        const char* message; ///< after "Line "
    };

    const std::vector<Case> cases {
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nPOSTGAP 00:02:00\n",
          "4 of disc.cue: POSTGAP can't be honoured: a track here ends where its audio ends. Put the silence into "
          "the audio file, or give the next track a PREGAP." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nFLAGS DCP\nINDEX 01 00:00:00\n",
          "3 of disc.cue: FLAGS can't be honoured: the master is written without copy-permitted, pre-emphasis or "
          "four-channel flags." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
          "2 of disc.cue: TRACK mode MODE1/2352 can't be honoured; only AUDIO tracks can be read." },
        { "REM x\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:05:00\n",
          "5 of disc.cue: TRACK numbers must run 01, 02, ... in order; expected 2, not \"03\"." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nINDEX 03 00:05:00\n",
          "4 of disc.cue: INDEX 03 is out of order; a track's index points run on to 2 without gaps." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nINDEX 02 00:04:75\n",
          "4 of disc.cue: INDEX needs a time mm:ss:ff (seconds below 60, frames below 75), not \"00:04:75\"." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:10:00\n",
          "5 of disc.cue: INDEX 01 at 00:10:00 lies at or after the end of a.wav (00:10:00)." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 01 00:04:00\n",
          "3 of disc.cue: the first INDEX in a.wav must be at 00:00:00: the audio before it would have no index "
          "point in this file." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
          "5 of disc.cue: INDEX 01 at 00:00:00 does not lie after the index point before it." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nFILE \"b.flac\" WAVE\n",
          "4 of disc.cue: TRACK 02 has no INDEX 01." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nCATALOG 4006381333931\n",
          "4 of disc.cue: CATALOG belongs before the first TRACK." },
        { "CATALOG 400638133393\n", "1 of disc.cue: CATALOG needs the 13 digits of the MCN, not \"400638133393\"." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nISRC DE-A12-34-00001\nINDEX 01 00:00:00\n",
          "3 of disc.cue: ISRC needs 12 characters CCXXXYYNNNNN, not \"DE-A12-34-00001\"." },
        { "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nPREGAP 00:02:00\n",
          "4 of disc.cue: PREGAP belongs once after its TRACK and before the track's first INDEX." },
        { "TITLE \"unclosed\nFILE \"a.wav\" WAVE\n",
          "1 of disc.cue: a quoted text has no closing quote, or runs into the next word." },
        { "TITLE two words\n", "1 of disc.cue: TITLE takes 1 value, not 2." },
        { "CDTEXTFILE \"x.cdt\"\n", "1 of disc.cue: unknown or unsupported command CDTEXTFILE." },
        { "FILE \"a.bin\" BINARY\n", "1 of disc.cue: FILE type BINARY can't be read; give WAVE, AIFF or FLAC files." },
        { "FILE \"none.wav\" WAVE\n", "1 of disc.cue: file not found: TMP/none.wav." },
        { "FILE \"48k.wav\" WAVE\n",
          "1 of disc.cue: 48k.wav has 48000 Hz and 2 channel(s); a CD needs 44100 Hz, mono or stereo." },
        { "FILE \"odd.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"a.wav\" WAVE\n",
          "1 of disc.cue: the file holds 220600 sample frames, which do not end on a CD frame of 588; only the last "
          "FILE may end inside a frame." },
        { "FILE \"a.wav\" WAVE\nFILE \"b.flac\" WAVE\n", "1 of disc.cue: no INDEX lies in this FILE." },
        { "REM nothing\n", "1 of disc.cue: the cue sheet holds no TRACK." },
    };

    // Fresh objects for each case keep one case's box or rows out of the next case's checks.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.cue);
        ScriptedInteraction ui;
        // The scripted "OK" is consumed by the single error box each case expects.
        ui.answer ("OK");
        CDItem project;
        EXPECT_FALSE (cueSheet::load (fixture.write (c.cue), project, ui));
        ASSERT_EQ (ui.boxes.size(), 1u);
        // The TMP placeholder is replaced by the temporary folder's full path, which differs on
        // each run.
        EXPECT_EQ (ui.boxes[0].text,
                   "Line " + juce::String (c.message).replace ("TMP", fixture.tmp.get().getFullPathName()));
        // A refused sheet must leave the project as it was, not half filled.
        EXPECT_TRUE (project.rows.empty());
        EXPECT_TRUE (project.mcn.isEmpty());
    }
}

TEST (CueSheet, TimesIndexPointsAndDiscDataAreKeptExactly)
{
    CueFixture fixture;
    ScriptedInteraction ui;
    // The sheet below uses CRLF line ends, indentation, a REM line and an unquoted SONGWRITER
    // value, and all of these must load without a single box.
    CDItem project;

    // Track 2's pause lies at the end of a.wav; track 3 gets a PREGAP of silence before its
    // INDEX 00 in b.flac; the last file ends inside a frame.
    ASSERT_TRUE (cueSheet::load (fixture.write ("\xef\xbb\xbfREM GENRE Test\r\n"
                                                "CATALOG 4006381333931\r\n"
                                                "TITLE \"Album \xc3\xa4\"\r\n"
                                                "PERFORMER \"Band\"\r\n"
                                                "SONGWRITER Writer\r\n"
                                                "FILE \"a.wav\" WAVE\r\n"
                                                "  TRACK 01 AUDIO\r\n"
                                                "    TITLE \"One\"\r\n"
                                                "    PERFORMER \"P1\"\r\n"
                                                "    ISRC DEA123400001\r\n"
                                                "    INDEX 01 00:00:00\r\n"
                                                "    INDEX 02 00:01:33\r\n"
                                                "  TRACK 02 AUDIO\r\n"
                                                "    ISRC DEA123400002\r\n"
                                                "    INDEX 00 00:05:00\r\n"
                                                "    INDEX 01 00:05:10\r\n"
                                                "FILE \"b.flac\" FLAC\r\n"
                                                "  TRACK 03 AUDIO\r\n"
                                                "    SONGWRITER \"S3\"\r\n"
                                                "    PREGAP 00:00:20\r\n"
                                                "    INDEX 00 00:00:00\r\n"
                                                "    INDEX 01 00:01:00\r\n"
                                                "FILE \"odd.wav\" WAVE\r\n"
                                                "  TRACK 04 AUDIO\r\n"
                                                "    PREGAP 00:01:00\r\n"
                                                "    INDEX 01 00:00:00\r\n"),
                                 project, ui))
        << ui.transcript().joinIntoString ("\n");
    EXPECT_TRUE (ui.boxes.empty()) << ui.transcript().joinIntoString ("\n");

    EXPECT_EQ (project.mcn, "4006381333931");
    EXPECT_EQ (project.discTitle, juce::String::fromUTF8 ("Album \xc3\xa4"));
    EXPECT_EQ (project.discPerformer, "Band");
    EXPECT_EQ (project.discSongwriter, "Writer");
    // The ISRC goes with the track's first row: in the table below, row 1/0 carries DEA123400001
    // and row 2/0 carries DEA123400002, while TITLE and PERFORMER appear on 1/1.
    EXPECT_EQ (project.firstRow->isrc, "DEA123400001");

    // Worked trace: 1/2 runs from a.wav 00:01:33 (frame 108) to track 2's INDEX 00 at 00:05:00
    // (frame 375), so 267 frames or 00:03:42. 2/1 runs from frame 385 to a.wav's end at 750, so
    // 365 frames or 00:04:65. Track 3's 20-frame PREGAP shows as +20 on 3/0, so 3/1 starts at 900
    // + 20 + 75 = 995, which is 00:13:20. Track 4's PREGAP has no INDEX 00 and becomes the
    // fileless row 4/0, and odd.wav's 100 leftover samples appear as .100 on 4/1.
    juce::StringArray rows;

    for (int i = 0; i < project.rowCount(); ++i)
    {
        const auto& r = *project.getRow (i);
        // Each row prints as track/index, start, +indexOffset, length.carrySamples and
        // fileName@fileOffset, then ISRC, title, performer and songwriter run together. An empty
        // fileName marks silence with no file behind it.
        rows.add (juce::String (r.track) + "/" + juce::String (r.index) + " at " + r.start.toString() + " +"
                  + juce::String (r.indexOffset) + " " + r.length.toString() + "." + juce::String (r.carrySamples) + " "
                  + r.fileName + "@" + r.fileOffset.toString() + " " + r.isrc + " " + r.title + r.performer
                  + r.songwriter);
    }

    // Cue time t of the concatenated files lies at 00:02:00 + t; PREGAP silence counts as time.
    EXPECT_EQ (rows, juce::StringArray ({
                         "1/0 at 00:00:00 +0 00:02:00.0 @00:00:00 DEA123400001 ",
                         "1/1 at 00:02:00 +0 00:01:33.0 a.wav@00:00:00  OneP1",
                         "1/2 at 00:03:33 +0 00:03:42.0 a.wav@00:01:33  ",
                         "2/0 at 00:07:00 +0 00:00:10.0 a.wav@00:05:00 DEA123400002 ",
                         "2/1 at 00:07:10 +0 00:04:65.0 a.wav@00:05:10  ",
                         "3/0 at 00:12:00 +20 00:01:00.0 b.flac@00:00:00  ",
                         "3/1 at 00:13:20 +0 00:05:00.0 b.flac@00:01:00  S3",
                         "4/0 at 00:18:20 +0 00:01:00.0 @00:00:00  ",
                         "4/1 at 00:19:20 +0 00:05:00.100 odd.wav@00:00:00  ",
                     }))
        << rows.joinIntoString ("\n");
}

TEST (CueSheet, APauseAtTheEndOfThePreviousFileStaysThere)
{
    // The layout of per-track files where each track's pause ends the file before it.
    CueFixture fixture;
    ScriptedInteraction ui;
    CDItem project;
    ASSERT_TRUE (cueSheet::load (fixture.write ("FILE \"a.wav\" WAVE\n"
                                                "  TRACK 01 AUDIO\n"
                                                "    INDEX 01 00:00:00\n"
                                                "  TRACK 02 AUDIO\n"
                                                "    INDEX 00 00:08:00\n"
                                                "FILE \"b.flac\" WAVE\n"
                                                "    INDEX 01 00:00:00\n"),
                                 project, ui))
        << ui.transcript().joinIntoString ("\n");

    // Worked numbers: track 2's INDEX 00 at 00:08:00 is a.wav frame 600, so the pause lasts 750 -
    // 600 = 150 frames and starts at 750, after the 150-frame lead. INDEX 01 then sits at b.flac's
    // start, frame 150 + 750 = 900, and covers all 450 frames of b.flac.
    ASSERT_EQ (project.rows.size(), 3u);
    const auto& pause = *project.rows[1];
    const auto& two = *project.rows[2];
    // track * 10 + index checks track 2, index 0 in one comparison.
    EXPECT_EQ (pause.track * 10 + pause.index, 20);
    EXPECT_EQ (pause.fileName, "a.wav");
    EXPECT_EQ (pause.fileOffset.getTotalFrames(), 600);
    EXPECT_EQ (pause.length.getTotalFrames(), 150);
    EXPECT_EQ (pause.start.getTotalFrames(), 150 + 600);
    EXPECT_EQ (two.fileName, "b.flac");
    EXPECT_EQ (two.start.getTotalFrames(), 150 + 750);
    EXPECT_EQ (two.length.getTotalFrames(), 450);
}
