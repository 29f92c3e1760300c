/*
 * Drives the command-line tool end to end through runCli: make builds a fileset from audio files
 * or a JSON project, info reads it back as text or JSON, and verify checks its control files and
 * checksums. infoJSON and rowSummary turn info's JSON output into one string per row, so an
 * expected track layout can be written as a short list. Each test works in its own TemporaryFolder
 * and checks the exit status and stderr text. The expected cases use 0 for success, 1 for a failed
 * operation and 2 for wrong arguments.
 */
#include "support/CliRun.h"
#include "support/FilesetFixtures.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// Runs info with --json and parses stdout. A non-zero status is only an EXPECT, so parsing still
// happens and a failure also shows up as a mismatch in the caller.
juce::var infoJSON (const TemporaryFolder& tmp, const juce::File& fileset)
{
    const auto info = runCli (tmp, { "info", fileset.getFullPathName(), "--json" });
    EXPECT_EQ (info.status, 0) << info.err;
    return juce::JSON::parse (info.out);
}

// Flattens each row to "track/index start S len L title isrc", with times in CD frames. An empty
// title or ISRC leaves two spaces, as in "1/0 start 0 len 150  ". The project must hold a "rows"
// array.
juce::StringArray rowSummary (const juce::var& project)
{
    juce::StringArray rows;

    for (auto& row : *project["rows"].getArray())
        rows.add (row["track"].toString() + "/" + row["index"].toString() + " start " + row["start"].toString()
                  + " len " + row["length"].toString() + " " + row["title"].toString() + " " + row["isrc"].toString());

    return rows;
}
} // namespace

TEST (Cli, MakeThenVerifyPassesAndFailsAfterOneByteOfTheImageChanges)
{
    TemporaryFolder tmp;
    // Five seconds plus 100 samples, so this file does not end on a 588-sample frame. The second
    // source is 24-bit FLAC rather than 16-bit CD audio, and make must accept both.
    const auto a = makeCDTone (tmp / "a.wav", 5 * 44100 + 100);
    const auto b = makeTone (tmp / "b.flac", 5 * 44100, "-r 44100 -c 2 -b 24");
    const auto out = tmp / "fileset";

    const auto made =
        runCli (tmp, { "make", "--out", out.getFullPathName(), a.getFullPathName(), b.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
    EXPECT_TRUE (made.err.contains ("Please wait..."));
    EXPECT_EQ (fileBytes (out / "DDPID").substr (0, 8), "DDP 2.00") << "the tool writes plain control files";

    const auto verified = runCli (tmp, { "verify", out.getFullPathName() });
    EXPECT_EQ (verified.status, 0) << verified.err;
    EXPECT_EQ (verified.out, "DDPID: OK\nDDPMS: OK\nPQDESCR: OK\nIMAGE.DAT: OK\n");

    EXPECT_TRUE (md5sumAcceptsChecksumList (out));

    {
        // The stream lives in its own scope so the changed byte is flushed and the file closed
        // before verify reads it. Offset 200000 lies inside the audio, so only the checksum can
        // notice the change.
        juce::FileOutputStream image (out / "IMAGE.DAT");
        image.setPosition (200000);
        image.writeByte ('x');
    }

    const auto damaged = runCli (tmp, { "verify", out.getFullPathName() });
    // The image's checksum no longer matches the list, so the run gets status 1 and the image's OK
    // line must not appear.
    EXPECT_EQ (damaged.status, 1);
    EXPECT_TRUE (damaged.err.contains ("Error!\nThe MD5 checksum of IMAGE.DAT does not match MD5-Checksum.md5.\n"))
        << damaged.err;
    EXPECT_FALSE (damaged.out.contains ("IMAGE.DAT: OK"));

    // runCli was handed tmp, and no config or home folder may appear beneath it after these runs.
    EXPECT_FALSE ((tmp / "config").exists()) << "the tool never touches the settings";
    EXPECT_FALSE ((tmp / "home").exists());
}

TEST (Cli, MakeTakesTheImportOptionsInsteadOfSettings)
{
    TemporaryFolder tmp;
    // 300 and 400 CD frames of 588 samples each. The second name is upper-case B, and the titles
    // keep that case.
    const auto a = makeCDTone (tmp / "a.wav", 588 * 300);
    const auto b = makeCDTone (tmp / "B.wav", 588 * 400);

    struct Case
    {
        juce::StringArray options;
        juce::StringArray rows;
    };

    // Frames, traced through the expected rows. With no options each track has a 150-frame index 0
    // row and each audio row gains 10 frames (300 becomes 310). With pause 1 and offset 5 the rows
    // are 305 and 405, and track 2's index 0 row is 75 frames, starting at 150+305=455. With pause
    // 0 track 2 has no index 0 row and the audio rows keep their file lengths.
    const std::vector<Case> cases {
        { {},
          { "1/0 start 0 len 150  ", "1/1 start 150 len 310 a ", "2/0 start 460 len 150  ",
            "2/1 start 610 len 410 B " } },
        { { "--pause-seconds", "1", "--index-offset", "5" },
          { "1/0 start 0 len 150  ", "1/1 start 150 len 305 a ", "2/0 start 455 len 75  ",
            "2/1 start 530 len 405 B " } },
        { { "--pause-seconds", "0", "--index-offset", "5" },
          { "1/0 start 0 len 150  ", "1/1 start 150 len 300 a ", "2/1 start 450 len 400 B " } },
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE (cases[i].options.joinIntoString (" "));
        // Each case writes to its own out folder, because make refuses a folder that is not empty.
        const auto out = tmp / ("out" + juce::String ((int) i));
        juce::StringArray arguments { "make", "--out", out.getFullPathName(), "--titles-from-names" };
        arguments.addArray (cases[i].options);
        arguments.addArray ({ a.getFullPathName(), b.getFullPathName() });
        const auto made = runCli (tmp, arguments);
        ASSERT_EQ (made.status, 0) << made.err;
        // --titles-from-names answers the CD-Text question itself and prints the answer "-> Yes"
        // on stderr.
        EXPECT_TRUE (
            made.err.contains ("CD-Text\nWould you like to use the file names as Song Titles (for CD-Text)?\n\n"
                               "You can also add or edit CD-Text info after your files are imported.\n-> Yes"));
        EXPECT_EQ (rowSummary (infoJSON (tmp, out)), cases[i].rows);
    }

    // Without the flag the same question is answered No, and no CDTEXT.BIN is written.
    const auto noTitles = runCli (tmp, { "make", "--out", (tmp / "plain").getFullPathName(), a.getFullPathName() });
    ASSERT_EQ (noTitles.status, 0) << noTitles.err;
    EXPECT_TRUE (noTitles.err.contains ("-> No"));
    EXPECT_FALSE ((tmp / "plain" / "CDTEXT.BIN").exists());
}

TEST (Cli, MakeFromAProjectFileAndInfoShowsItBack)
{
    TemporaryFolder tmp;
    (tmp / "audio").createDirectory();
    // 400 frames plus 100 samples, so the last row can carry the 100 samples left over.
    makeCDTone (tmp / "audio" / "a.wav", 588 * 400 + 100);
    const auto project = tmp / "disc.json";
    // In frames: index 0 is a 150-frame gap holding the ISRC. Index 1 takes 200 frames of a.wav
    // plus indexOffset 10, giving 210. Index 2 starts 200 frames into the file, and carrySamples
    // 100 makes it 201. Unlike badmcn.json below, this MCN's check digit is accepted.
    project.replaceWithText (R"({
        "discTitle": "From JSON", "discPerformer": "Tester", "genreCode": 8, "languageCode": 9,
        "mcn": "4006381333931",
        "rows": [
            { "track": 1, "index": 0, "length": 150, "isrc": "USRC12400001" },
            { "track": 1, "index": 1, "indexOffset": 10, "length": 200, "folder": "audio", "fileName": "a.wav", "title": "One" },
            { "track": 1, "index": 2, "length": 200, "carrySamples": 100, "fileOffset": 200, "folder": "audio", "fileName": "a.wav" }
        ]
    })");

    const auto out = tmp / "out";
    const auto made = runCli (tmp, { "make", "--out", out.getFullPathName(), "--project", project.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
    EXPECT_TRUE ((out / "CDTEXT.BIN").existsAsFile());

    const auto read = infoJSON (tmp, out);
    EXPECT_EQ (read["discTitle"].toString(), "From JSON");
    EXPECT_EQ (read["discPerformer"].toString(), "Tester");
    EXPECT_EQ ((int) read["genreCode"], 8);
    EXPECT_EQ (read["mcn"].toString(), "4006381333931");
    EXPECT_EQ (rowSummary (read), juce::StringArray ({ "1/0 start 0 len 150  USRC12400001",
                                                       "1/1 start 150 len 210 One ", "1/2 start 360 len 201  " }));

    // In the text form, 150 frames print as 00:02:00 and 210 frames as 00:02:60, which is 2
    // seconds and 60 of 75 frames. Genre 8 is shown with its name.
    const auto text = runCli (tmp, { "info", out.getFullPathName() });
    ASSERT_EQ (text.status, 0) << text.err;
    EXPECT_TRUE (text.out.contains ("Title:          From JSON\n"));
    EXPECT_TRUE (text.out.contains ("Genre:          8 Dance\n"));
    EXPECT_TRUE (
        text.out.contains ("1     1     00:02:00  00:02:60  00:02:00  IMAGE.DAT                 title=\"One\"\n"))
        << text.out;
}

TEST (Cli, FailuresGiveTheApplicationsMessagesAndANonZeroStatus)
{
    TemporaryFolder tmp;
    const auto a = makeCDTone (tmp / "a.wav", 588 * 400);
    (tmp / "full").createDirectory();
    (tmp / "full" / "keep.txt").replaceWithText ("mine");
    (tmp / "badmcn.json")
        .replaceWithText (R"({ "mcn": "4006381333932", "rows": [ { "track": 1, "index": 0, "length": 150 },
        { "track": 1, "index": 1, "length": 400, "folder": ".", "fileName": "a.wav" } ] })");
    (tmp / "broken.json").replaceWithText (R"({ "rows": [ { "track": 1, "index": 0, "length": "long" } ] })");
    (tmp / "empty").createDirectory();

    struct Case
    {
        juce::StringArray arguments;
        int status;
        juce::String stderrPart;
    };

    const auto path = [&tmp] (const char* name) { return (tmp / name).getFullPathName(); };
    // Status 2 covers wrong arguments: no source, two kinds of source, or no folder. Status 1
    // covers inputs that fail a check. badmcn.json differs from the valid MCN above only in the
    // last digit, so make stops at the Ignore question and answers No when --yes is absent.
    const std::vector<Case> cases {
        { { "make", "--out", path ("full"), path ("a.wav") },
          1,
          path ("full") + " exists and is not an empty folder." },
        { { "make", "--out", path ("x1"), "--project", path ("badmcn.json") },
          1,
          "Invalid MCN checksum digit found at position 13!\n\nFound: 2\nCorrect value: 1\n\nIgnore?\n-> No\n" },
        { { "make", "--out", path ("x2"), "--project", path ("broken.json") },
          1,
          "Error!\nThe project file " + path ("broken.json")
              + " is malformed: \"rows[0].length\" must be a whole number.\n" },
        { { "make", "--out", path ("x3"), path ("missing.wav") }, 1, "Error!\nFile not found: missing.wav.\n" },
        { { "make", "--out", path ("x4") },
          2,
          "give --project FILE, --cue FILE, --from-ddp DIR or one or more audio files." },
        { { "make", "--out", path ("x5"), "--project", path ("badmcn.json"), path ("a.wav") },
          2,
          "give only one of --project, --cue, --from-ddp and audio files." },
        { { "info", path ("empty") }, 1, "Error!\nFile not found: DDPID.\n" },
        { { "verify", path ("empty") }, 1, "Error!\nFile not found: DDPID.\n" },
        { { "info" }, 2, "give exactly one fileset folder." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto result = runCli (tmp, c.arguments);
        EXPECT_EQ (result.status, c.status);
        EXPECT_TRUE (result.err.contains (c.stderrPart)) << result.err;
    }

    // The refused non-empty folder keeps its contents, and no output folder exists once a check
    // has stopped make.
    EXPECT_EQ ((tmp / "full" / "keep.txt").loadFileAsString(), "mine");
    EXPECT_FALSE ((tmp / "x1").exists()) << "nothing is created when the checks stop";

    // --yes answers the Ignore question with Yes, so the same project now succeeds.
    const auto yes = runCli (tmp, { "make", "--out", path ("x6"), "--project", path ("badmcn.json"), "--yes" });
    EXPECT_EQ (yes.status, 0) << yes.err;
    EXPECT_TRUE (yes.err.contains ("-> Yes"));

    // For each subcommand, --help prints usage on stdout with status 0.
    for (auto* command : { "make", "info", "verify" })
    {
        const auto help = runCli (tmp, { command, "--help" });
        EXPECT_EQ (help.status, 0);
        EXPECT_TRUE (help.out.startsWith ("Usage: vantrell " + juce::String (command))) << help.out;
    }
}
