/*
 * Runs render on a project that splits one file over two rows, carries samples and uses a mono
 * source. It checks the WAV against the IMAGE.DAT that make writes from the same project: sample
 * for sample at 44100 Hz, and by length at 48000 Hz. A second test gives render bad projects and
 * bad options and checks the exit status, the stderr text and that no file is left behind.
 */
#include "support/CliRun.h"
#include "support/FilesetFixtures.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** A disc with a pause after a carry and one file split over two rows. */
juce::File writeProject (const TemporaryFolder& tmp)
{
    (tmp / "audio").createDirectory();
    // 400 frames plus 100 sample frames; rows 1/1 and 1/2 take 200 frames each from it, the second
    // from fileOffset 200.
    makeCDTone (tmp / "audio" / "a.wav", 588 * 400 + 100);
    // A mono 16-bit source, which still has to match the stereo CD image that make writes.
    makeTone (tmp / "audio" / "b.wav", 588 * 400, "-r 44100 -c 1 -b 16");
    const auto project = tmp / "disc.json";
    project.replaceWithText (R"({
        "rows": [
            { "track": 1, "index": 0, "length": 150 },
            { "track": 1, "index": 1, "indexOffset": 10, "length": 200, "folder": "audio", "fileName": "a.wav" },
            { "track": 1, "index": 2, "length": 200, "carrySamples": 100, "fileOffset": 200, "folder": "audio", "fileName": "a.wav" },
            { "track": 2, "index": 0, "length": 75 },
            { "track": 2, "index": 1, "indexOffset": 10, "length": 400, "folder": "audio", "fileName": "b.wav" }
        ]
    })");
    return project;
}
} // namespace

TEST (RenderCommand, TheRenderedWaveEqualsTheImageThatMakeWrites)
{
    TemporaryFolder tmp;
    const auto project = writeProject (tmp);

    const auto made =
        runCli (tmp, { "make", "--out", (tmp / "ddp").getFullPathName(), "--project", project.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
    juce::MemoryBlock image;
    (tmp / "ddp" / "IMAGE.DAT").loadFileAsData (image);

    const auto out = tmp / "disc.wav";
    // --block 333 renders in blocks of 333 sample frames, a size that doesn't divide a 588-sample
    // CD frame.
    const auto rendered = runCli (
        tmp, { "render", "--project", project.getFullPathName(), "--out", out.getFullPathName(), "--block", "333" });
    ASSERT_EQ (rendered.status, 0) << rendered.err;
    EXPECT_TRUE (rendered.out.startsWith ("Wrote " + out.getFullPathName())) << rendered.out;

    const auto heard = soxCDAudio (out, tmp.get());
    // firstDifference returns -1 when the rendered audio and the image match throughout.
    EXPECT_EQ (firstDifference (heard, image), -1) << heard.getSize() << " bytes against " << image.getSize();

    const auto resampled = tmp / "disc48.wav";
    const auto at48 = runCli (tmp, { "render", "--project", project.getFullPathName(), "--out",
                                     resampled.getFullPathName(), "--rate", "48000" });
    ASSERT_EQ (at48.status, 0) << at48.err;
    juce::String rate, samples;
    ASSERT_TRUE (runTool ({ "soxi", "-r", resampled.getFullPathName() }, &rate));
    ASSERT_TRUE (runTool ({ "soxi", "-s", resampled.getFullPathName() }, &samples));
    EXPECT_EQ (rate.trim(), "48000");
    // The image holds 4-byte 16-bit stereo frames, so getSize() / 4 frames at 44100 Hz scale by
    // 48000 / 44100: 44100 frames give 48000. The resampled length may differ by up to 512.
    EXPECT_NEAR (samples.trim().getDoubleValue(), image.getSize() / 4 * 48000.0 / 44100.0, 512.0);
}

// Each case must fail with the cause on stderr and leave no x.wav: exit 1 when the project can't
// be used, 2 for a wrong or missing option.
TEST (RenderCommand, FailuresNameTheCauseLeaveNoFileAndExitNonZero)
{
    TemporaryFolder tmp;
    // The next line moves b.wav out of audio, so disc.json names a missing file, which is the
    // first case's failure.
    const auto project = writeProject (tmp);
    (tmp / "audio" / "b.wav").moveFileTo (tmp / "b-elsewhere.wav");
    const auto path = [&tmp] (const char* name) { return (tmp / name).getFullPathName(); };

    struct Case
    {
        juce::StringArray arguments;
        int status;
        juce::String stderrPart;
    };

    const std::vector<Case> cases {
        { { "render", "--project", path ("disc.json"), "--out", path ("x.wav") },
          1,
          "names audio files that are missing or changed:\n" + (tmp / "audio" / "b.wav").getFullPathName()
              + ": not found\n" },
        { { "render", "--project", path ("none.json"), "--out", path ("x.wav") }, 1, "none.json" },
        { { "render", "--out", path ("x.wav") }, 2, "--project FILE is required." },
        { { "render", "--project", path ("disc.json") }, 2, "--out FILE.wav is required." },
        { { "render", "--project", path ("disc.json"), "--out", path ("x.wav"), "--rate", "44.1k" },
          2,
          "--rate needs a sample rate from 8000 to 384000 Hz, not \"44.1k\"." },
        { { "render", "--project", path ("disc.json"), "--out", path ("x.wav"), "--block", "0" },
          2,
          "--block needs a block size from 1 to 65536 frames, not \"0\"." },
        { { "render", "--project", path ("disc.json"), "--out", path ("x.wav"), "--block" },
          2,
          "--block needs a value." },
        { { "render", "--project", path ("disc.json"), "--out", path ("x.wav"), "--loop" },
          2,
          "unknown option --loop." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto result = runCli (tmp, c.arguments);
        EXPECT_EQ (result.status, c.status);
        EXPECT_TRUE (result.err.contains (c.stderrPart)) << result.err;
        EXPECT_FALSE ((tmp / "x.wav").exists());
    }

    // Only the moved file and the project remain at the top of tmp, so no failing run left a
    // partial or temporary file.
    EXPECT_EQ (fileNames (tmp.get()), juce::StringArray ({ "b-elsewhere.wav", "disc.json" }))
        << "no temporary file is left behind";

    // --help exits 0 and prints the usage on stdout.
    const auto help = runCli (tmp, { "render", "--help" });
    EXPECT_EQ (help.status, 0);
    EXPECT_TRUE (help.out.startsWith ("Usage: vantrell render --project FILE --out FILE.wav [--rate R] [--block N]"));
}
