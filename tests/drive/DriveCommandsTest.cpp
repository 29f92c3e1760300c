/*
 * Runs the command-line tool's burn, copy, make and drives commands against folder-backed image
 * drives and checks their exit status, output, errors and files. A JSON project of two tracks is
 * burnt into an image folder, copied back into a new project folder and made into a DDP fileset
 * from that copy, so each command's result feeds the next. A table of wrong arguments and
 * unsuitable discs fixes the exit codes and messages. The last test fixes the drive list under a
 * chosen XDG_DATA_HOME.
 */
#include "support/AudioFixtures.h"
#include "support/CliRun.h"
#include "support/FilesetFixtures.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** A project file of two tracks with CD-Text, an MCN and ISRCs. */
juce::File writeProject (const juce::File& folder)
{
    makeCDTone (folder / "a.wav", 588 * 500);
    // b is 300 whole frames plus 412 samples, matching its row's carrySamples.
    makeCDTone (folder / "b.wav", 588 * 300 + 412);
    const auto file = folder / "disc.json";
    file.replaceWithText (R"({ "discTitle": "Scripted", "discPerformer": "Shell", "mcn": "4006381333931",
        "rows": [ { "track": 1, "index": 0, "length": 150, "isrc": "DEA123400011" },
                  { "track": 1, "index": 1, "length": 500, "folder": ".", "fileName": "a.wav", "title": "Alpha" },
                  { "track": 2, "index": 0, "length": 150, "isrc": "DEA123400012" },
                  { "track": 2, "index": 1, "length": 300, "carrySamples": 412, "folder": ".", "fileName": "b.wav",
                    "title": "Beta" } ] })");
    return file;
}
} // namespace

TEST (DriveCommands, BurnThenCopyThenMakeFromTheCopiedProject)
{
    TemporaryFolder temp;
    const auto project = writeProject (temp.get());

    const auto burnt = runCli ({ "burn", "--project", project.getFullPathName(), "--drive",
                                 "image:" + (temp / "image").getFullPathName(), "--speed", "8" });
    ASSERT_EQ (burnt.status, 0) << burnt.err;
    EXPECT_TRUE (burnt.err.contains ("Test CD is ready!")) << burnt.err;

    // The same drive again: the disc is no longer blank.
    const auto again = runCli (
        { "burn", "--project", project.getFullPathName(), "--drive", "image:" + (temp / "image").getFullPathName() });
    // The image folder already holds a burnt disc, so a second burn is refused with status 1.
    EXPECT_EQ (again.status, 1);
    EXPECT_TRUE (again.err.contains ("vantrell burn: Insert a blank disc\n")) << again.err;

    const auto copied = runCli ({ "copy", "--drive", "image:" + (temp / "image").getFullPathName(), "--out",
                                  (temp / "copy").getFullPathName() });
    ASSERT_EQ (copied.status, 0) << copied.err;
    EXPECT_EQ (copied.out, "Copied 2 tracks into " + (temp / "copy").getFullPathName() + "\n");
    // A copy leaves just the audio and the project describing it.
    EXPECT_EQ (fileNames (temp / "copy"), juce::StringArray ({ "audio.wav", "project.json" }));

    const auto json = juce::JSON::parse (temp / "copy" / "project.json");
    EXPECT_EQ (json["discTitle"].toString(), "Scripted");
    EXPECT_EQ (json["mcn"].toString(), "4006381333931");
    EXPECT_EQ (json["rows"][0]["isrc"].toString(), "DEA123400011");
    EXPECT_EQ (json["rows"][2]["isrc"].toString(), "DEA123400012");
    EXPECT_EQ (json["rows"][3]["title"].toString(), "Beta");
    // The 412-sample carry becomes a whole padded frame in the copy, so b's 300 frames come back
    // as 301.
    EXPECT_EQ ((int) json["rows"][3]["length"], 301);

    const auto made = runCli ({ "make", "--project", (temp / "copy" / "project.json").getFullPathName(), "--out",
                                (temp / "ddp").getFullPathName() });
    // The copied project is complete enough to make a DDP fileset from.
    EXPECT_EQ (made.status, 0) << made.err;
    EXPECT_TRUE ((temp / "ddp" / "IMAGE.DAT").existsAsFile());

    const auto notEmpty = runCli ({ "copy", "--drive", "image:" + (temp / "image").getFullPathName(), "--out",
                                    (temp / "copy").getFullPathName() });
    // The copy folder now holds files, so copying into it again fails.
    EXPECT_EQ (notEmpty.status, 1);
    EXPECT_TRUE (notEmpty.err.contains ("exists and is not an empty folder")) << notEmpty.err;
}

TEST (DriveCommands, MistakesAndDisksThatDoNotSuitGiveNonZeroStatus)
{
    TemporaryFolder temp;
    const auto project = writeProject (temp.get());

    struct Case
    {
        juce::StringArray arguments;
        int status;
        const char* error;
    };

    // Usage mistakes exit with 2, while drives or discs that do not suit exit with 1.
    const std::vector<Case> cases {
        { { "burn", "--drive", "image:x" },
          2,
          "vantrell burn: --project FILE and --drive DEVICE|image:FOLDER are required." },
        { { "burn", "--project", project.getFullPathName(), "--drive", "image:x", "--speed", "fast" },
          2,
          "vantrell burn: --speed needs a multiple of the CD speed from 1 to 100, not \"fast\"." },
        { { "copy", "--drive", "image:" + (temp / "blank").getFullPathName(), "--out",
            (temp / "o1").getFullPathName() },
          1,
          "vantrell copy: 80 min free (a blank disc)" },
        { { "copy", "--drive", "/dev/no-such-drive", "--out", (temp / "o2").getFullPathName() },
          1,
          "vantrell copy: no drive at /dev/no-such-drive." },
        { { "drives", "--all" }, 2, "vantrell drives: unknown argument --all." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto result = runCli (c.arguments);
        EXPECT_EQ (result.status, c.status);
        // A debug build's library prints its banner first.
        EXPECT_TRUE (result.err.contains (juce::String (c.error) + "\n")) << result.err;
    }
}

TEST (DriveCommands, DrivesListsTheImageDriveOnItsDefaultFolder)
{
    TemporaryFolder temp;
    // Pointing XDG_DATA_HOME at the temporary folder puts the default image folder under it.
    const auto result = runCli ({ "drives" }, { "XDG_DATA_HOME=" + temp.get().getFullPathName() });
    ASSERT_EQ (result.status, 0) << result.err;

    // This machine has no optical drive; the image drive is listed for both jobs.
    const auto entry =
        "  Disc image (folder)\t--drive image:" + (temp / "Zamun_Vantrell_App" / "Disc image").getFullPathName() + "\n";
    // With no optical drive, the image drive's entry appears under both headings.
    EXPECT_EQ (result.out, "Burning:\n" + entry + "Copying:\n" + entry);
}
