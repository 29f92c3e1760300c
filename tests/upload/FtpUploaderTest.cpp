#include "upload/FtpUploader.h"
#include "upload/StandinService.h"

#include "support/ScriptedInteraction.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace vantrell::test
{

namespace
{
/** md5sum of every file in a folder, by name: what must arrive, and what must stay unchanged. */
std::map<juce::String, juce::String> digestsOf (const juce::File& folder)
{
    std::map<juce::String, juce::String> digests;

    // Recursive, keyed by relative path, so files in subfolders such as disc1/IMAGE.DAT are
    // compared by their location too.
    for (auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
        digests[file.getRelativePathFrom (folder)] = md5sumOf (file);

    return digests;
}

/** The status text of every "Transfer Progress" window, in order. */
juce::StringArray statusesOf (const ScriptedInteraction& ui)
{
    juce::StringArray statuses;

    // One entry per runJob call, so a file that is checked or resumed appears once for each window
    // shown.
    for (auto& job : ui.jobs)
        statuses.add (job.status);

    return statuses;
}

/** How the server saw each upload of a file, one line each: command, offset, bytes received
    and stored. */
juce::String uploadsOf (const StandinService& service, const juce::String& fileName, size_t expected)
{
    juce::StringArray lines;

    // Joined with newlines to compare against a case's expected text, one line per upload.
    for (auto& upload : service.uploadsOf (fileName, expected))
        lines.add (upload.toString());

    return lines.joinIntoString ("\n");
}

FtpAccount accountOf (const StandinService& service, const juce::String& user, const juce::String& password,
                      const juce::String& remoteDir)
{
    FtpAccount account;
    // The service's port is known only at run time, so it is appended after a colon for setServer
    // to split off.
    account.setServer ("127.0.0.1:" + juce::String (service.getFtpPort()));
    account.user = user;
    account.password = password;
    account.remoteDir = remoteDir;
    return account;
}
} // namespace

TEST (FtpUploader, BuildsTheRemoteFolderPath)
{
    const struct
    {
        const char* remoteDir;
        int disc;
        const char* expected;
    } cases[] = {
        { "upload", 0, "/upload/" }, { "\\a\\b\\", 3, "/a/b/disc3/" }, { "/", 0, "/" },
        { "", 2, "/disc2/" },        { "/x/y", 12, "/x/y/disc12/" },
    };

    // A backslash counts as a separator, leading and trailing separators collapse to one slash,
    // and disc 0 adds no discN folder: "" with disc 2 gives /disc2/.
    for (auto c : cases)
        EXPECT_EQ (FtpUploader::remoteFolderPath (c.remoteDir, c.disc), c.expected) << c.remoteDir;
}

TEST (FtpAccount, SplitsAPortFromTheServerAndChecksEveryValue)
{
    const struct
    {
        const char* server;
        const char* host;
        const char* port;
        bool safe;
    } cases[] = {
        { "ftp.example.com", "ftp.example.com", "21", true },
        { "ftp.example.com:2121", "ftp.example.com", "2121", true },
        { "[::1]:2121", "[::1]", "2121", true },
        { "[::1]", "[::1]", "21", true },
        { "::1", "::1", "21", false },
        { "a..b", "a..b", "21", false },
        { "host:0", "host", "0", false },
        { "host:65536", "host", "65536", false },
        { "host:21#", "host", "21#", false },
        { "ho st", "ho st", "21", false },
    };

    // The cases cover the default port 21 and a bracketed IPv6 address with and without a port.
    // They also cover values findUnsafeValue rejects: an unbracketed address, an empty label,
    // ports 0 and 65536, a port with a stray character, and a space in the host. Rejected values
    // are still stored as split.
    for (auto c : cases)
    {
        FtpAccount account;
        account.setServer (c.server);
        account.user = "u";
        account.password = "p";
        EXPECT_EQ (account.host, c.host) << c.server;
        EXPECT_EQ (account.port, c.port) << c.server;
        EXPECT_EQ (account.findUnsafeValue().isEmpty(), c.safe) << c.server;
    }
}

TEST (FtpUploader, UploadsTheFilesetsFilesByteForByteIntoNewFoldersAndNothingElse)
{
    StandinService service ({ juce::Array<juce::var> { standinProject ("c", "p") }, {} });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), 300000);
    // Files beside the fileset, in a subfolder, loose and hidden, must neither be uploaded nor
    // changed locally.
    ASSERT_TRUE (fileset.get().getChildFile ("extra/notes.txt").create());
    ASSERT_TRUE (fileset.get().getChildFile ("stray.txt").replaceWithText ("not part of the fileset"));
    ASSERT_TRUE (fileset.get().getChildFile (".hidden").replaceWithText ("not for upload"));

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    FtpUploader uploader (listener, accountOf (service, "uploader", "secret", "/incoming/set 1"));
    const auto original = digestsOf (fileset.get());

    // The folder does not exist yet: listing it fails, which does not stop the upload.
    EXPECT_TRUE (uploader.deleteRemoteContents (2));
    // Disc 2 makes the uploader create a nested disc2 folder under a remote path that contains a
    // space.
    EXPECT_TRUE (uploader.uploadFiles (fileset.get(), filesetFileNames(), 2));
    EXPECT_TRUE (ui.boxes.empty());

    auto expected = original;

    for (auto* name : { ".hidden", "stray.txt", "extra/notes.txt" })
        expected.erase (name);

    EXPECT_EQ (digestsOf (service.homeOf ("uploader").getChildFile ("incoming/set 1/disc2")), expected);
    EXPECT_EQ (digestsOf (fileset.get()), original);

    const auto statuses = statusesOf (ui);

    // The delete job comes first, then one window per fileset file in name order; no checking or
    // resuming status appears when every transfer succeeds.
    EXPECT_EQ (statuses, juce::StringArray ({ "Deleting remote folder contents", "Uploading file CDTEXT.BIN",
                                              "Uploading file DDPID", "Uploading file DDPMS",
                                              "Uploading file Filetype.txt", "Uploading file IMAGE.DAT",
                                              "Uploading file MD5-Checksum.md5", "Uploading file PQDESCR" }));
}

TEST (FtpUploader, DeletesOnlyTheFilesetNamesOfAnEarlierUpload)
{
    StandinService service ({ juce::Array<juce::var> { standinProject ("c", "p") }, {} });
    ASSERT_TRUE (service.isRunning());
    const auto remote = service.homeOf ("uploader").getChildFile ("incoming/p");

    // disc1 stands for another disc's folder inside the same remote path, while disc 0 makes the
    // uploader work on incoming/p itself.
    ASSERT_TRUE (remote.getChildFile ("disc1").createDirectory());

    for (auto& name : FtpUploader::filesetNames())
        ASSERT_TRUE (remote.getChildFile (name).replaceWithText ("left over"));

    ASSERT_TRUE (remote.getChildFile ("README.txt").replaceWithText ("the manufacturer's own"));
    ASSERT_TRUE (remote.getChildFile ("disc1/IMAGE.DAT").replaceWithText ("another disc"));

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    FtpUploader uploader (listener, accountOf (service, "uploader", "secret", "incoming/p"));
    EXPECT_TRUE (uploader.deleteRemoteContents (0));

    // Only the two files outside the fileset names survive: the manufacturer's file, and the
    // subfolder's file, which has a fileset name but lies in another folder.
    EXPECT_EQ (digestsOf (remote).size(), 2u);
    EXPECT_TRUE (remote.getChildFile ("README.txt").existsAsFile());
    EXPECT_TRUE (remote.getChildFile ("disc1/IMAGE.DAT").existsAsFile());
    EXPECT_TRUE (ui.boxes.empty());
}

TEST (FtpUploader, KeepsTheLoginOutOfTheAddressAndEncodesThePath)
{
    // Inside an address each of these would change where the upload goes.
    const juce::String user = "up@load:er", password = "p@ss:w/rd#?&%20 ;", remoteDir = "/in coming/#1?x=%41";
    auto project = standinProject ("c", "p");
    project.getDynamicObject()->setProperty ("ftpUser", user);
    project.getDynamicObject()->setProperty ("ftpPassword", password);

    StandinService service ({ juce::Array<juce::var> { project }, {} });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), 5000);

    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    FtpUploader uploader (listener, accountOf (service, user, password, remoteDir));
    EXPECT_TRUE (uploader.deleteRemoteContents (0));
    EXPECT_TRUE (uploader.uploadFiles (fileset.get(), filesetFileNames(), 0));
    EXPECT_TRUE (ui.boxes.empty());
    // The folder name arrives literally: the percent sequence is not decoded along the way.
    EXPECT_EQ (digestsOf (service.homeOf (user).getChildFile ("in coming/#1?x=%41")), digestsOf (fileset.get()));
}

TEST (FtpUploader, RefusesHostileRemoteFoldersBeforeConnecting)
{
    StandinService service ({ juce::Array<juce::var> { standinProject ("c", "p") }, {} });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), 1000);

    // Parent-folder steps, a CR LF that would start a second FTP command, and a tab must each be
    // refused; a fresh double per value holds that case's two OKs.
    for (auto* remoteDir : { "/incoming/../../outside", "..", "/a/b\r\nDELE IMAGE.DAT", "/a\tb" })
    {
        ScriptedInteraction ui;
        ui.answer ("OK").answer ("OK");
        TransferProgressListener listener (ui);
        FtpUploader uploader (listener, accountOf (service, "uploader", "secret", remoteDir));

        EXPECT_FALSE (uploader.deleteRemoteContents (0));
        EXPECT_FALSE (uploader.uploadFiles (fileset.get(), filesetFileNames(), 0));
        // No job window means the folder was refused before any connection was attempted.
        EXPECT_TRUE (ui.jobs.empty());
        EXPECT_EQ (ui.transcript(),
                   juce::StringArray ({ "Error!|The remote folder sent by the server is not valid.",
                                        "Error!|The remote folder sent by the server is not valid." }));
    }

    // Nothing may appear beside the user's home through the .. path.
    EXPECT_FALSE (service.homeOf ("outside").exists());
}

TEST (FtpUploader, ABrokenConnectionIsResumedFromWhatTheServerHolds)
{
    TemporaryFolder fileset;
    constexpr int imageBytes = 8 * 1024 * 1024;
    makeFileset (fileset.get(), imageBytes);
    const juce::String image = "/incoming/p/IMAGE.DAT at ";
    const auto stored = [] (int bytes) {
        return juce::String (bytes) + " received, " + juce::String (bytes) + " stored";
    };

    // Where the first upload of the image loses its connection, the statuses from that upload on,
    // the boxes, and every upload of the image as the server saw it (the second attempt must
    // append only what the first did not store).
    const int breakAt = imageBytes * 2 / 5;
    const struct
    {
        int breakAt;
        juce::StringArray statuses;
        int errorBoxes;
        juce::String uploads;
    } cases[] = {
        { breakAt,
          { "Uploading file IMAGE.DAT", "Checking upload of file IMAGE.DAT",
            "Resuming upload of file IMAGE.DAT, attempt 2 of 3", "Uploading file MD5-Checksum.md5" },
          1,
          "STOR " + image + "0: " + stored (breakAt) + "\nAPPE " + image + juce::String (breakAt) + ": "
              + juce::String (imageBytes - breakAt) + " received, " + juce::String (imageBytes) + " stored" },
        // After the last byte was stored libcurl still reports a failure; the server's size says
        // the file is whole.
        { imageBytes,
          { "Uploading file IMAGE.DAT", "Checking upload of file IMAGE.DAT", "Uploading file MD5-Checksum.md5" },
          0,
          "STOR " + image + "0: " + stored (imageBytes) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.breakAt);
        StandinService service (
            { juce::Array<juce::var> { standinProject ("c", "p") }, "IMAGE.DAT:" + juce::String (c.breakAt) });
        ASSERT_TRUE (service.isRunning());

        ScriptedInteraction ui;

        // One OK for each transfer error box the uploader shows before it resumes.
        for (int i = 0; i < c.errorBoxes; ++i)
            ui.answer ("OK");

        TransferProgressListener listener (ui);
        FtpUploader uploader (listener, accountOf (service, "uploader", "secret", "/incoming/p"));
        EXPECT_TRUE (uploader.uploadFiles (fileset.get(), filesetFileNames(), 0));

        ASSERT_EQ ((int) ui.boxes.size(), c.errorBoxes);

        for (auto& box : ui.boxes)
        {
            EXPECT_EQ (box.title, "Error!");
            EXPECT_TRUE (box.text.isNotEmpty());
        }

        const auto statuses = statusesOf (ui);
        // Only the statuses from the image's first upload on are compared, since the earlier
        // files' windows are the same in both cases.
        const auto first = statuses.indexOf ("Uploading file IMAGE.DAT");
        ASSERT_GE (first, 0);
        ASSERT_LE (first + c.statuses.size(), statuses.size());
        EXPECT_EQ (juce::StringArray (statuses.begin() + first, c.statuses.size()), c.statuses);
        // The line count of the expected text is passed as the number of image uploads expected.
        EXPECT_EQ (uploadsOf (service, "IMAGE.DAT", (size_t) juce::StringArray::fromLines (c.uploads).size()),
                   c.uploads);
        EXPECT_EQ (digestsOf (service.homeOf ("uploader").getChildFile ("incoming/p")), digestsOf (fileset.get()));
    }
}

TEST (FtpUploader, GivesUpAfterThreeAttemptsWithTheTransferError)
{
    const struct
    {
        bool reachable;
        CURLcode error;
    } cases[] = { { true, CURLE_LOGIN_DENIED }, { false, CURLE_COULDNT_CONNECT } };

    StandinService service ({ juce::Array<juce::var> { standinProject ("c", "p") }, {} });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), 1000);
    const auto original = digestsOf (fileset.get());

    for (auto c : cases)
    {
        ScriptedInteraction ui;
        // Three OKs: one error box per attempt, up to the third and last.
        ui.answer ("OK").answer ("OK").answer ("OK");
        TransferProgressListener listener (ui);
        auto account = accountOf (service, "uploader", "wrong password", "/incoming/p");
        RefusingLoopbackPort refusing;

        // The refusing port replaces the service's, so the connection itself fails rather than the
        // login.
        if (! c.reachable)
            account.port = juce::String (refusing.get());

        FtpUploader uploader (listener, account);
        // Deleting reports true even though the login fails here.
        EXPECT_TRUE (uploader.deleteRemoteContents (0));
        EXPECT_FALSE (uploader.uploadFiles (fileset.get(), filesetFileNames(), 0));
        const auto message = "Error!|" + juce::String (curl_easy_strerror (c.error));
        const juce::StringArray threeTimes { message, message, message };
        EXPECT_EQ (ui.transcript(), threeTimes);
        // The last window is the check after the first file, so the uploader stops at CDTEXT.BIN
        // without trying the later files.
        EXPECT_EQ (ui.jobs.back().status, "Checking upload of file CDTEXT.BIN");
        EXPECT_EQ (digestsOf (fileset.get()), original);
    }
}

TEST (FtpUploader, AnEmptyWorkFolderHasNothingToUpload)
{
    // A cancel before a transfer starts is covered, stage by stage, by the delivery's test.
    StandinService service ({ juce::Array<juce::var> { standinProject ("c", "p") }, {} });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder empty;

    ScriptedInteraction ui;
    ui.answer ("OK");
    TransferProgressListener listener (ui);
    FtpUploader uploader (listener, accountOf (service, "uploader", "secret", "/incoming/p"));

    // With no files, an error box appears before any job window is opened.
    EXPECT_FALSE (uploader.uploadFiles (empty.get(), {}, 0));
    EXPECT_EQ (ui.transcript(), juce::StringArray ({ "Error!|No files to upload." }));
    EXPECT_TRUE (ui.jobs.empty());
}

TEST (FtpUploader, ACancelDuringTheImageStopsItOnTheServerAndSaysUserAbort)
{
    TemporaryFolder fileset;
    // Larger than what the loopback connection's buffers take in at once, and 6 s at the server's pace.
    constexpr int imageBytes = 12000000;
    makeFileset (fileset.get(), imageBytes);
    // The third argument paces the service: 12000000 bytes at 2000000 a second gives the 6 s.
    StandinService service ({ juce::Array<juce::var> { standinProject ("c", "p") }, {}, 2000000 });
    ASSERT_TRUE (service.isRunning());

    ScriptedInteraction ui;
    // The cancel comes once the image window's progress passes 0, so part of the image has already
    // reached the server; the OK answers the abort box.
    ui.cancelJobOnceUnderWay ("Uploading file IMAGE.DAT").answer ("OK");
    TransferProgressListener listener (ui);
    FtpUploader uploader (listener, accountOf (service, "uploader", "secret", "/incoming/p"));

    EXPECT_FALSE (uploader.uploadFiles (fileset.get(), filesetFileNames(), 0));
    // The abort box is titled Ready!, not Error!, and no later file is started.
    EXPECT_EQ (ui.transcript(), juce::StringArray ({ "Ready!|User abort." }));
    EXPECT_EQ (statusesOf (ui).joinIntoString (", "),
               "Uploading file CDTEXT.BIN, Uploading file DDPID, Uploading file DDPMS, Uploading file Filetype.txt, "
               "Uploading file IMAGE.DAT");

    const auto image = service.uploadsOf ("IMAGE.DAT", 1);
    ASSERT_EQ (image.size(), 1u);
    // The server stored less than the whole image: the transfer stopped there and was not resumed.
    EXPECT_LT (image[0].size, imageBytes);
}

} // namespace vantrell::test
