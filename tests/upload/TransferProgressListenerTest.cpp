#include "upload/StandinService.h"
#include "upload/TransferProgressListener.h"

#include "support/ScriptedInteraction.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace vantrell::test
{

namespace
{
// Any fixed 16 bytes serve: the tests only need the data to be enciphered and deciphered with the
// same cipher.
const uint8_t testKey[16] = { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13, 14, 15, 16 };

juce::MemoryBlock randomBytes (int numBytes)
{
    juce::MemoryBlock data ((size_t) numBytes);
    // Seeding with numBytes makes the data repeatable: the same size always gives the same bytes.
    juce::Random (numBytes).fillBitsRandomly (data.getData(), data.getSize());
    return data;
}

/** Everything the listener's read callback hands libcurl from position on, in chunks of chunkSize. */
juce::MemoryBlock sendFrom (TransferProgressListener& listener, const juce::File& file, juce::int64 position,
                            size_t chunkSize)
{
    // A fresh wrapper per call, whose upload source starts at position as a resumed upload's
    // would.
    cURLWrapper wrapper;
    juce::FileInputStream source (file);
    source.setPosition (position);
    wrapper.uploadSource = &source;

    juce::MemoryBlock sent;
    juce::HeapBlock<char> buffer (chunkSize);

    for (;;)
    {
        // Each call asks for up to chunkSize items of one byte. The loop ends on 0, the end of the
        // file, or on any value larger than the buffer, such as CURL_READFUNC_ABORT.
        const auto n = listener.readData (buffer.get(), 1, chunkSize, wrapper);

        if (n == 0 || n > chunkSize)
            break;

        sent.append (buffer.get(), n);
    }

    return sent;
}
} // namespace

TEST (TransferProgressListener, SendsControlFilesDecipheredWhereverAReadStarts)
{
    TemporaryFolder folder;
    ControlFileCipher cipher (testKey, 16);
    const auto plain = randomBytes (5 * 64 + 3); // a trailing part-group, stored plain
    auto enciphered = plain;
    // Enciphering a copy in place keeps plain as the reference the sent bytes are compared with.
    cipher.encipher (enciphered.getData(), enciphered.getSize());

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    listener.setControlFileCipher (&cipher);

    // Resumes and libcurl buffers that begin and end off the 8-byte groups.
    const struct
    {
        // Byte offset where reading begins, as after a resume.
        juce::int64 start;
        // Size of each buffer handed to readData. For example { 317, 2 } starts inside the last
        // full 8-byte group (bytes 312 to 319) and crosses into the trailing bytes 320 to 322; {
        // 322, 64 } sends only the final byte.
        size_t chunk;
    } cases[] = { { 0, 16384 }, { 0, 5 }, { 3, 8 }, { 13, 7 }, { 8, 24 }, { 317, 2 }, { 322, 64 } };

    // "ddpms" in lower case expects control files to be recognised whatever the letter case of
    // their name.
    for (const auto* name : { "PQDESCR", "DDPID", "ddpms" })
    {
        const auto file = folder.get().getChildFile (name);
        ASSERT_TRUE (file.replaceWithData (enciphered.getData(), enciphered.getSize()));

        for (auto c : cases)
        {
            const auto sent = sendFrom (listener, file, c.start, c.chunk);
            // The expected bytes run from start to the end of the plain data: for start 317 that
            // is 323 - 317 = 6 bytes.
            const juce::MemoryBlock expected (plain.begin() + c.start, plain.getSize() - (size_t) c.start);
            EXPECT_EQ (sent, expected) << name << " from " << c.start << " in chunks of " << c.chunk;
        }
    }
}

TEST (TransferProgressListener, SendsOtherFilesAndPlainFilesetsAsTheyAre)
{
    TemporaryFolder folder;
    ControlFileCipher cipher (testKey, 16);
    const auto data = randomBytes (1000);

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);

    // A fileset this run did not encipher: no cipher, control files go out unchanged.
    const auto pqdescr = folder.get().getChildFile ("PQDESCR");
    ASSERT_TRUE (pqdescr.replaceWithData (data.getData(), data.getSize()));
    // With no cipher set, even a control file's bytes go out as stored.
    EXPECT_EQ (sendFrom (listener, pqdescr, 0, 100), data);

    // The cipher stays set on this listener, yet IMAGE.DAT, not a control file, is still sent
    // unchanged.
    listener.setControlFileCipher (&cipher);
    const auto image = folder.get().getChildFile ("IMAGE.DAT");
    ASSERT_TRUE (image.replaceWithData (data.getData(), data.getSize()));
    EXPECT_EQ (sendFrom (listener, image, 0, 100), data);
}

TEST (TransferProgressListener, TakesTheRemoteLengthFromContentLengthLines)
{
    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    cURLWrapper wrapper;

    // Matching ignores letter case and need not start the line, and 4000000000 needs a 64-bit
    // value. In the X-Note line the test expects 77, the number after the last occurrence, not 1.
    // Lines without the text leave the earlier 77 in place.
    const struct
    {
        const char* line;
        juce::int64 expected;
    } cases[] = {
        { "Content-Length: 1234\r\n", 1234 },
        { "content-length: 99\r\n", 99 },
        { "CONTENT-LENGTH: 4000000000\r\n", 4000000000 },
        { "X-Note: content-length: 1 Content-Length: 77\r\n", 77 },
        { "213 5555\r\n", 77 }, // no such text: unchanged
        { "Content-Type: text/xml\r\n", 77 },
    };

    for (auto c : cases)
    {
        const auto length = std::strlen (c.line);
        // headerData accepts every line whole, returning size * count, whether or not it holds a
        // length.
        EXPECT_EQ (listener.headerData (c.line, 1, length, wrapper), length);
        EXPECT_EQ (wrapper.remoteLength.load(), c.expected) << c.line;
    }
}

TEST (TransferProgressListener, ShowsTheWholeFilesProgressOfAResumedUpload)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("IMAGE.DAT");
    const auto data = randomBytes (1000);
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    cURLWrapper wrapper;
    juce::FileInputStream source (file);
    // The source sits 250 bytes into a 1000-byte file.
    source.setPosition (250);
    wrapper.uploadSource = &source;

    // libcurl reports 600 of 750 bytes sent, yet the test expects 0.25, the source's position over
    // the file's length: 250 / 1000.
    EXPECT_EQ (listener.transferProgress (wrapper, 0.0, 0.0, 750.0, 600.0), 0);
    EXPECT_DOUBLE_EQ (listener.getProgress(), 0.25);

    wrapper.uploadSource = nullptr;
    EXPECT_EQ (listener.transferProgress (wrapper, 0.0, 0.0, 800.0, 200.0), 0);
    EXPECT_DOUBLE_EQ (listener.getProgress(), 0.25);
    EXPECT_EQ (listener.transferProgress (wrapper, 400.0, 100.0, 0.0, 0.0), 0);
    EXPECT_DOUBLE_EQ (listener.getProgress(), 0.25);
    // Without an upload source, download figures set the progress: 300 of 400 received gives 0.75.
    EXPECT_EQ (listener.transferProgress (wrapper, 400.0, 300.0, 0.0, 0.0), 0);
    EXPECT_DOUBLE_EQ (listener.getProgress(), 0.75);
}

TEST (TransferProgressListener, EveryCallbackAbortsOnceCancelled)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("IMAGE.DAT");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    cURLWrapper wrapper;
    juce::FileInputStream source (file);
    juce::MemoryOutputStream sink;
    wrapper.uploadSource = &source;
    wrapper.downloadSink = &sink;
    char buffer[16] = {};

    // Before the cancel, writeData passes the bytes on to the download sink and reports all 3
    // taken.
    EXPECT_EQ (listener.writeData ("abc", 1, 3, wrapper), 3u);
    EXPECT_EQ (sink.toString(), "abc");

    listener.cancelTransfer();
    // After cancelTransfer a non-zero progress result tells libcurl to abort; the write and header
    // callbacks return 0, short of what they were given, and readData returns CURL_READFUNC_ABORT.
    EXPECT_NE (listener.transferProgress (wrapper, 0, 0, 10, 1), 0);
    EXPECT_EQ (listener.writeData ("abc", 1, 3, wrapper), 0u);
    EXPECT_EQ (listener.readData (buffer, 1, sizeof (buffer), wrapper), (size_t) CURL_READFUNC_ABORT);
    EXPECT_EQ (listener.headerData ("Content-Length: 5\r\n", 1, 19, wrapper), 0u);
    // Position 0 shows the aborted read took nothing from the source.
    EXPECT_EQ (source.getPosition(), 0);
}

TEST (cURLWrapper, ReportsAnUninitialisedHandleAsAFailedTransfer)
{
    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    cURLWrapper wrapper;

    // init() was never called; runTransfer still opens one progress job with the given status
    // before reporting failure.
    EXPECT_EQ (listener.runTransfer (wrapper, "Connecting to server..."), TransferResult::failed);
    EXPECT_EQ (wrapper.getLastError(), "CURL not initialized");
    ASSERT_EQ (ui.jobs.size(), 1u);
    EXPECT_EQ (ui.jobs[0].title, "Transfer Progress");
    EXPECT_EQ (ui.jobs[0].status, "Connecting to server...");
}

TEST (cURLWrapper, AListenerRemovedDuringATransferHearsNothingMoreOfIt)
{
    /** Holds the transfer at its start until the test has removed it. */
    struct HeldListener final : cURLListener
    {
        // Blocks the transfer until mayGoOn is signalled or 10 s pass, so a broken test cannot
        // hang forever.
        void transferStarting() override
        {
            started.signal();
            mayGoOn.wait (10000);
        }

        // Counts the calls; the test expects none for the removed listener and one for the staying
        // one.
        void transferFinished (bool) override { ++finishedCalls; }
        int transferProgress (cURLWrapper&, double, double, double, double) override { return 0; }
        size_t writeData (const void*, size_t size, size_t count, cURLWrapper&) override { return size * count; }
        size_t readData (void*, size_t, size_t, cURLWrapper&) override { return 0; }
        size_t headerData (const void*, size_t size, size_t count, cURLWrapper&) override { return size * count; }

        juce::WaitableEvent started, mayGoOn;
        std::atomic<int> finishedCalls { 0 };
    };

    HeldListener removed, staying;
    // Released in advance, so staying never blocks.
    staying.mayGoOn.signal();
    cURLWrapper wrapper;
    wrapper.addListener (&removed);
    wrapper.addListener (&staying);
    // The test expects perform() to return while the transfer goes on elsewhere, since it waits
    // for removed.started only afterwards.
    ASSERT_TRUE (wrapper.perform());

    ASSERT_TRUE (removed.started.wait (10000));
    // Removed while its transferStarting is still blocked; from here on it must hear nothing, not
    // even transferFinished.
    wrapper.removeListener (&removed);
    removed.mayGoOn.signal();
    wrapper.waitForTransferToEnd();

    EXPECT_EQ (removed.finishedCalls.load(), 0);
    EXPECT_EQ (staying.finishedCalls.load(), 1);
}

TEST (cURLWrapper, PercentEncodesEverythingButUnreservedCharacters)
{
    // Only letters, digits and - . _ ~ stay; every other byte becomes % and two upper-case hex
    // digits, multi-byte UTF-8 characters one byte at a time.
    EXPECT_EQ (cURLWrapper::escape ("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ (cURLWrapper::escape ("a&b=c#d/e f?g@h:i%j+k"), "a%26b%3Dc%23d%2Fe%20f%3Fg%40h%3Ai%25j%2Bk");
    EXPECT_EQ (cURLWrapper::escape (juce::String::fromUTF8 ("\xc3\xa9")), "%C3%A9");
    EXPECT_EQ (cURLWrapper::escape ("\r\n"), "%0D%0A");
}

} // namespace vantrell::test

namespace vantrell::test
{

TEST (cURLWrapper, ReportsTheBytesSentAndTheSizeTheServerHolds)
{
    // Options fill projects and breakUpload in order; readLimit stays 0, so the upload runs
    // unthrottled.
    StandinService service ({ juce::Array<juce::var> { standinProject ("c", "p") }, {} });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("IMAGE.DAT");
    // An odd size, so no even buffer size divides it and the last read is short.
    const auto data = randomBytes (123457);
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    cURLWrapper wrapper;
    const auto url = "ftp://127.0.0.1:" + juce::String (service.getFtpPort()) + "/size-check/IMAGE.DAT";
    // CURLOPT_FTP_CREATE_MISSING_DIRS lets libcurl create the size-check folder under the
    // account's home.
    ASSERT_TRUE (wrapper.init() && wrapper.setOption (CURLOPT_USERNAME, juce::String ("uploader"))
                 && wrapper.setOption (CURLOPT_PASSWORD, juce::String ("secret"))
                 && wrapper.setOption (CURLOPT_FTP_CREATE_MISSING_DIRS, (long) CURLFTP_CREATE_DIR)
                 && wrapper.setOption (CURLOPT_URL, url) && wrapper.setOption (CURLOPT_UPLOAD, 1L)
                 && wrapper.setUploadSize ((juce::int64) data.getSize()));

    juce::FileInputStream source (file);
    wrapper.uploadSource = &source;
    ASSERT_EQ (listener.runTransfer (wrapper, "Uploading file IMAGE.DAT"), TransferResult::succeeded);
    // Cleared so the size request below has no upload source.
    wrapper.uploadSource = nullptr;

    double uploaded = 0;
    // The whole 123457 bytes must be counted as sent.
    ASSERT_TRUE (wrapper.getUploadedBytes (uploaded));
    EXPECT_EQ (uploaded, (double) data.getSize());

    // libcurl answers an FTP request without body with the file's size, also as a header line.
    ASSERT_TRUE (wrapper.setOption (CURLOPT_UPLOAD, 0L) && wrapper.setOption (CURLOPT_NOBODY, 1L));
    ASSERT_EQ (listener.runTransfer (wrapper, "Checking upload of file IMAGE.DAT"), TransferResult::succeeded);
    // Both the wrapper's size query and the remoteLength set by the header callback must give the
    // uploaded size.
    EXPECT_EQ (wrapper.getRemoteFileSize(), (juce::int64) data.getSize());
    EXPECT_EQ (wrapper.remoteLength.load(), (juce::int64) data.getSize());
    // Content, not only size, is compared through the md5sum of the stored file.
    EXPECT_EQ (md5sumOf (service.homeOf ("uploader").getChildFile ("size-check/IMAGE.DAT")), md5sumOf (file));
}

} // namespace vantrell::test

namespace vantrell::test
{

TEST (cURLWrapper, DeletingARunningTransferStopsItFirst)
{
    /** Sends the file through the product's listener and says when libcurl reports a mark passed. */
    struct WatchedListener final : cURLListener
    {
        // Wraps the product listener so the real callbacks run, and signals once libcurl reports
        // at least 200000 bytes sent.
        explicit WatchedListener (TransferProgressListener& sender) : inner (sender) {}

        void transferStarting() override { inner.transferStarting(); }
        void transferFinished (bool failed) override { inner.transferFinished (failed); }

        int transferProgress (cURLWrapper& w, double downTotal, double down, double upTotal, double up) override
        {
            if (up >= 200000)
                passedMark.signal();

            return inner.transferProgress (w, downTotal, down, upTotal, up);
        }

        size_t writeData (const void* d, size_t size, size_t count, cURLWrapper& w) override
        {
            return inner.writeData (d, size, count, w);
        }

        size_t readData (void* b, size_t size, size_t count, cURLWrapper& w) override
        {
            return inner.readData (b, size, count, w);
        }

        size_t headerData (const void* d, size_t size, size_t count, cURLWrapper& w) override
        {
            return inner.headerData (d, size, count, w);
        }

        TransferProgressListener& inner;
        juce::WaitableEvent passedMark;
    };

    // A read limit of 100000 bytes a second makes the 5000000-byte upload slow enough to destroy
    // the wrapper while it runs.
    StandinService service ({ juce::Array<juce::var> { standinProject ("c", "p") }, {}, 100000 });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("IMAGE.DAT");
    const auto data = randomBytes (5000000); // 50 s at the server's pace
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    WatchedListener watched (listener);
    juce::FileInputStream source (file);

    {
        // The wrapper lives only in this block; leaving it destroys the wrapper with the upload
        // still under way.
        cURLWrapper wrapper;
        ASSERT_TRUE (
            wrapper.init() && wrapper.setOption (CURLOPT_USERNAME, juce::String ("uploader"))
            && wrapper.setOption (CURLOPT_PASSWORD, juce::String ("secret"))
            && wrapper.setOption (CURLOPT_URL, "ftp://127.0.0.1:" + juce::String (service.getFtpPort()) + "/IMAGE.DAT")
            && wrapper.setOption (CURLOPT_UPLOAD, 1L) && wrapper.setUploadSize ((juce::int64) data.getSize()));
        wrapper.uploadSource = &source;
        wrapper.addListener (&watched);
        wrapper.perform();

        // At the server's pace the 200000-byte mark comes after about 2 s plus what the buffers
        // take in; 30 s bounds the wait.
        ASSERT_TRUE (watched.passedMark.wait (30000));
    }

    // The stop request made the next callback abort instead of waiting for the whole file.
    EXPECT_LT (source.getPosition(), (juce::int64) data.getSize());
    // uploadsOf waits because the server records an aborted upload only once it notices the closed
    // connection.
    const auto image = service.uploadsOf ("IMAGE.DAT", 1);
    ASSERT_EQ (image.size(), 1u);
    // A stored size below 5000000 shows the transfer was cut short rather than completed.
    EXPECT_LT (image[0].size, (juce::int64) data.getSize());
}

} // namespace vantrell::test
