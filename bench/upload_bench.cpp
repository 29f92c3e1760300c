// Upload throughput on loopback: the product's FTP upload of a fileset against curl's own
// command-line upload ("curl -T") of the same files to the same stand-in server, as a ratio.

#include "HeadlessInteraction.h"
#include "upload/FtpUploader.h"
#include "upload/WebServiceClient.h"

#include <algorithm>
#include <iostream>
#include <thread>

using namespace vantrell;

namespace
{
// Measures run in seconds with the high-resolution millisecond counter. A failed run ends the
// whole benchmark with exit code 1, so no failed upload reaches the medians.
double secondsOf (const std::function<bool()>& run)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    if (! run())
    {
        std::cerr << "upload_bench: a run failed\n";
        std::exit (1);
    }

    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    // With the nine rounds used here, index 4 is the true middle; for an even count this takes the
    // upper of the two middle values.
    return values[values.size() / 2];
}
} // namespace

int main (int argc, char* argv[])
{
    // The image size in MiB comes from the first argument and defaults to 256; getIntValue yields
    // 0 for text that is not a number.
    const int imageMegabytes = argc > 1 ? juce::String (argv[1]).getIntValue() : 256;
    const int rounds = 9;

    const auto work = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("vantrell-upload-bench-" + juce::Uuid().toString());
    const auto fileset = work.getChildFile ("fileset");
    fileset.createDirectory();

    {
        juce::Random random;
        // One 1 MiB block is refilled with fresh random bytes for each write, so the image holds
        // imageMegabytes MiB of random data.
        juce::MemoryBlock block (1 << 20);
        juce::FileOutputStream image (fileset.getChildFile ("IMAGE.DAT"));

        for (int i = 0; i < imageMegabytes; ++i)
        {
            random.fillBitsRandomly (block.getData(), block.getSize());
            image.write (block.getData(), block.getSize());
        }

        for (auto* name : { "DDPID", "DDPMS", "PQDESCR", "CDTEXT.BIN", "MD5-Checksum.md5", "Filetype.txt" })
            fileset.getChildFile (name).replaceWithText (juce::String::repeatedString ("0123456789", 50));
    }

    juce::ChildProcess service;
    const auto ready = work.getChildFile ("ready.json");
    // The server's files go to memory where it can, so that the disk's write-back does not decide
    // which client looks slower.
    const juce::File shm ("/dev/shm");
    const auto serverRoot =
        (shm.isDirectory() ? shm : work).getChildFile ("vantrell-upload-bench-root-" + juce::Uuid().toString());

    service.start (juce::StringArray { "/usr/bin/python3", VANTRELL_SOURCE_DIR "/tools/standin/standin_service.py",
                                       "--root", serverRoot.getFullPathName(), "--ready-file",
                                       ready.getFullPathName() },
                   0);

    // Polls every 20 ms for up to 20 s until the server writes its ready file, then carries on
    // either way.
    for (int waited = 0; waited < 20000 && ! ready.existsAsFile(); waited += 20)
        juce::Thread::sleep (20);

    const auto server = juce::JSON::parse (ready)["server"].toString();
    bench::HeadlessInteraction ui;
    TransferProgressListener listener (ui);
    WebServiceClient client (listener, webServiceBaseUrl (server));

    if (! client.verifyUser ("DEMO-1001", "Q-2002"))
        return 1;

    const auto& account = client.getFtpAccount();
    FtpUploader uploader (listener, account);

    // curl reads the login from a config file, so that it stays out of the process list.
    const auto config = work.getChildFile ("curl.config");
    // The login is written as user:password in curl's config syntax.
    config.replaceWithText ("user = \"" + account.user + ":" + account.password + "\"\n");
    juce::StringArray names, fileNames;

    for (auto& file : fileset.findChildFiles (juce::File::findFiles, false, "*"))
    {
        names.add (file.getFullPathName());
        fileNames.add (file.getFileName());
    }

    // A case-sensitive sort gives curl's upload list a fixed order.
    names.sort (false);
    const auto curlTarget = "ftp://" + account.host + ":" + account.port + "/bench-curl/";

    std::vector<double> ours, theirs;

    const auto runOurs = [&] {
        ours.push_back (secondsOf ([&] { return uploader.uploadFiles (fileset, fileNames, 0); }));
    };
    const auto runCurl = [&] {
        theirs.push_back (secondsOf ([&] {
            juce::ChildProcess curl;
            // With -T "{a,b,...}", curl uploads each listed file to the target folder, and
            // --ftp-create-dirs makes /bench-curl/ on the server. A run counts only if curl
            // starts, finishes within 600 s and exits with 0.
            return curl.start (juce::StringArray { "curl", "-sS", "-K", config.getFullPathName(), "--disable-epsv",
                                                   "--ftp-create-dirs", "-T", "{" + names.joinIntoString (",") + "}",
                                                   curlTarget },
                               0)
                   && curl.waitForProcessToFinish (600000) && curl.getExitCode() == 0;
        }));
    };

    // Taking turns at going first spreads what the machine's other work costs.
    for (int round = 0; round < rounds; ++round)
    {
        // Even rounds put ours first and odd rounds put curl first, so over nine rounds ours leads
        // five times.
        if (round % 2 == 0)
        {
            runOurs();
            runCurl();
        }
        else
        {
            runCurl();
            runOurs();
        }
    }

    for (int round = 0; round < rounds; ++round)
        std::cout << "  round " << round + 1 << ": vantrell " << ours[(size_t) round] << " s, curl "
                  << theirs[(size_t) round] << " s\n";

    // The server is stopped before its root folder is deleted.
    service.kill();
    service.waitForProcessToFinish (5000);
    work.deleteRecursively();
    serverRoot.deleteRecursively();

    // The image's MiB plus the 3000 bytes of small files; for 256 this gives about 256.0029.
    const double megabytes = imageMegabytes + 3000.0 / (1 << 20);
    // The ratio divides curl's time by ours, so above 1 means ours is faster. For example, 2.0 s
    // against 2.5 s prints 1.25.
    const auto oursMedian = median (ours), theirsMedian = median (theirs);
    std::cout << "upload of " << imageMegabytes << " MB on loopback, median of " << rounds << " rounds\n"
              << "  vantrell FtpUploader: " << oursMedian << " s (" << megabytes / oursMedian << " MB/s)\n"
              << "  curl -T:              " << theirsMedian << " s (" << megabytes / theirsMedian << " MB/s)\n"
              << "  throughput ratio (ours / curl): " << theirsMedian / oursMedian << "\n";
    return 0;
}
