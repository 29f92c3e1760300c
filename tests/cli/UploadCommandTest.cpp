/*
 * Runs the upload command against a StandinService started by each test and checks what the
 * command prints, its exit status, and what arrives on the service. makeToolFileset builds a
 * fileset with make from a tone and adds Filetype.txt. The first test uploads and reads the files
 * back through homeOf. The second runs failing argument sets, each of which must leave stdout
 * empty. The third interrupts a slowed transfer with SIGINT and checks through uploadsOf that the
 * image stopped short.
 */
#include "upload/StandinService.h"

#include "support/AudioFixtures.h"
#include "support/CliRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

namespace vantrell::test
{

namespace
{
/** A fileset as the tool writes it, from a tone of the given length, with "Filetype.txt". */
void makeToolFileset (const juce::File& folder, juce::int64 sampleFrames)
{
    TemporaryFolder sources;
    const auto tone = makeCDTone (sources / "tone.wav", sampleFrames);
    // make with a single tone file and no project writes the fileset straight into folder.
    const auto made = runCli ({ "make", "--out", folder.getFullPathName(), tone.getFullPathName() });
    // ASSERT in a void helper only leaves the helper; the calling test goes on with the failure
    // recorded.
    ASSERT_EQ (made.status, 0) << made.err;
    // Written after make, beside the fileset files; the first test finds it delivered as well.
    ASSERT_TRUE (folder.getChildFile ("Filetype.txt").replaceWithText ("Mastertype: Individual Files"));
}
} // namespace

TEST (UploadCommand, DeliversAFolderAndPrintsTheServicesAnswer)
{
    StandinService service;
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeToolFileset (fileset / "set", 5 * 44100);
    const auto folder = fileset / "set";

    // DEMO-1001 and Q-2002 are a customer and project the service accepts; the files land under
    // homeOf ("demo") in incoming/Q-2002.
    const auto run = runCli ({ "upload", folder.getFullPathName(), "--customer", "DEMO-1001", "--project", "Q-2002",
                               "--service-url", service.serverAddress() });

    EXPECT_EQ (run.status, 0) << run.err;
    // stdout carries only the service's answer; progress and a copy of the answer go to stderr.
    EXPECT_EQ (run.out, "Upload received: 4 files tested, all checksums match.\n");
    EXPECT_TRUE (run.err.contains ("Transfer Progress\nUploading file IMAGE.DAT\n")) << run.err;
    EXPECT_TRUE (run.err.contains ("Success!\nUpload received: 4 files tested, all checksums match.\n")) << run.err;
    // The delivered image must have the same MD5 as the local one.
    EXPECT_EQ (md5sumOf (service.homeOf ("demo").getChildFile ("incoming/Q-2002/IMAGE.DAT")),
               md5sumOf (folder.getChildFile ("IMAGE.DAT")));
    EXPECT_TRUE (service.homeOf ("demo").getChildFile ("incoming/Q-2002/Filetype.txt").existsAsFile());
}

TEST (UploadCommand, FailsWithTheReasonOnStderr)
{
    StandinService service;
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset, empty;
    makeToolFileset (fileset / "set", 5 * 44100);
    const auto dir = (fileset / "set").getFullPathName();
    const auto url = service.serverAddress();
    const RefusingLoopbackPort refusing;

    // Exit 1 when the service, the connection or the fileset check fails, and 2 for wrong or
    // missing arguments. Service answers follow "Error!" on stderr.
    const struct
    {
        juce::StringArray args;
        int exitCode;
        juce::String message;
    } cases[] = {
        { { "upload", dir, "--customer", "DEMO-1001", "--project", "nope", "--service-url", url },
          1,
          "Error!\nUnknown customer ID or project ID.\n" },
        { { "upload", dir, "--customer", "DEMO-1001", "--project", "Q-2003", "--service-url", url },
          1,
          "Error!\nThis project is a multi-disc set: name the disc with --disc N.\n" },
        { { "upload", dir, "--customer", "DEMO-1001", "--project", "Q-2002", "--service-url", url, "--disc", "1" },
          1,
          "Error!\nThis project is a single disc: leave out --disc.\n" },
        { { "upload", empty.get().getFullPathName(), "--customer", "DEMO-1001", "--project", "Q-2002", "--service-url",
            url },
          1,
          "Error!\nFile not found: DDPID.\n\nvantrell upload: " + empty.get().getFullPathName()
              + " does not hold a fileset that verifies; nothing was sent or deleted.\n" },
        { { "upload", dir, "--customer", "DEMO-1001", "--project", "Q-2002", "--service-url",
            "http://127.0.0.1:" + juce::String (refusing.get()) },
          1,
          "Error!\n" + juce::String (curl_easy_strerror (CURLE_COULDNT_CONNECT)) + "\n" },
        { { "upload", dir, "--customer", "DEMO-1001" }, 2, "--customer and --project are both needed." },
        { { "upload", dir + "/missing", "--customer", "a", "--project", "b" }, 2, "no such folder" },
        { { "upload", dir, "--customer", "a", "--project", "b", "--service-url", "ftp://x" },
          2,
          "--service-url must start with http:// or https://." },
    };

    for (auto& c : cases)
    {
        const auto run = runCli (c.args);
        EXPECT_EQ (run.status, c.exitCode) << c.args.joinIntoString (" ");
        EXPECT_TRUE (run.err.contains (c.message)) << run.err;
        // Failures write to stderr only.
        EXPECT_TRUE (run.out.isEmpty()) << run.out;
    }
}

TEST (UploadCommand, CtrlCCancelsTheRunningTransfer)
{
    // An image larger than what the loopback connection's buffers take in at once, and 6 s at
    // the server's pace.
    constexpr int imageFrames = 3000000;
    StandinService service ({ {}, {}, 2000000 });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset, streams;
    makeToolFileset (fileset / "set", imageFrames);
    const auto out = streams.get().getChildFile ("out"), err = streams.get().getChildFile ("err");

    // A background job of a script starts with Ctrl-C ignored: the tool must take it over. The
    // interrupt comes once the tool says the image is on its way (or after a minute without).
    juce::ChildProcess process;
    // The shell runs the tool in the background, with stdin from /dev/null and its streams sent to
    // files. It polls ERR up to 600 times, 0.1 s apart, then sends SIGINT and waits, so sh exits
    // with the tool's own status.
    ASSERT_TRUE (process.start (juce::StringArray {
        "/usr/bin/env", "OUT=" + out.getFullPathName(), "ERR=" + err.getFullPathName(), "/bin/sh", "-c",
        "\"$@\" >\"$OUT\" 2>\"$ERR\" </dev/null & pid=$!; "
        "for i in $(seq 600); do grep -q 'Uploading file IMAGE.DAT' \"$ERR\" && break; sleep 0.1; done; "
        "kill -INT $pid; wait $pid",
        "sh", VANTRELL_CLI, "upload", (fileset / "set").getFullPathName(), "--customer", "DEMO-1001", "--project",
        "Q-2002", "--service-url", service.serverAddress() }));
    // Two minutes leave room for the minute-long poll plus the transfer's shutdown.
    ASSERT_TRUE (process.waitForProcessToFinish (120000));

    const auto errors = err.loadFileAsString();
    // The interrupt ends the run with exit 1, reported after "Ready!" as "User abort.", and with
    // nothing on stdout.
    EXPECT_EQ (process.getExitCode(), 1u);
    EXPECT_TRUE (errors.contains ("Uploading file IMAGE.DAT\n")) << errors;
    EXPECT_TRUE (errors.contains ("Ready!\nUser abort.\n")) << errors;
    EXPECT_TRUE (out.loadFileAsString().isEmpty());

    // The image had started on the server, and stopped short of its end.
    const auto image = service.uploadsOf ("IMAGE.DAT", 1);
    ASSERT_EQ (image.size(), 1u);
    EXPECT_EQ (image[0].command, "STOR");
    EXPECT_LT (image[0].size, (fileset / "set").getChildFile ("IMAGE.DAT").getSize());
}

} // namespace vantrell::test
