#include "upload/StandinService.h"

#include "support/ExternalTool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantrell::test
{

namespace
{
/** A new folder of its own: tests run in parallel processes, and a name merely not yet taken
    could be chosen by two of them at once. */
juce::File createUniqueFolder (const juce::String& prefix)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile (prefix + "-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}
} // namespace

// The new DynamicObject is owned by the returned var through its reference count. The service IDs
// and the remote folder are derived from the given IDs: ("c", "p") gives serviceCustomerID
// "svc-c", serviceProjectID "svc-p" and remoteDir "/incoming/p".
juce::var standinProject (const juce::String& customerId, const juce::String& projectId)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("customerID", customerId);
    entry->setProperty ("projectID", projectId);
    entry->setProperty ("serviceCustomerID", "svc-" + customerId);
    entry->setProperty ("serviceProjectID", "svc-" + projectId);
    entry->setProperty ("ftpUser", "uploader");
    entry->setProperty ("ftpPassword", "secret");
    entry->setProperty ("remoteDir", "/incoming/" + projectId);
    return juce::var (entry);
}

// Default Options leave projects void, breakUpload empty and readLimit 0, so none of the optional
// arguments below is passed.
StandinService::StandinService() : StandinService (Options {}) {}

StandinService::StandinService (const Options& options) : folder (createUniqueFolder ("vantrell-standin"))
{
    // The child writes this file once it listens, holding its HTTP and FTP ports; its appearance
    // is the only start signal waited for below.
    const auto ready = folder.getChildFile ("ready.json");

    // Every path handed to the child lies inside the unique folder, so parallel tests never share
    // a root, a ready file or an upload log.
    juce::StringArray command { "/usr/bin/python3", VANTRELL_SOURCE_DIR "/tools/standin/standin_service.py",
                                "--root",           folder.getChildFile ("root").getFullPathName(),
                                "--ready-file",     ready.getFullPathName(),
                                "--upload-log",     folder.getChildFile ("uploads.jsonl").getFullPathName() };

    // Only a void table means no --customers argument; any other value, even an empty array, is
    // written as {"projects": ...} to customers.json.
    if (! options.projects.isVoid())
    {
        auto* table = new juce::DynamicObject();
        table->setProperty ("projects", options.projects);
        const auto customers = folder.getChildFile ("customers.json");
        customers.replaceWithText (juce::JSON::toString (juce::var (table)));
        command.addArray ({ "--customers", customers.getFullPathName() });
    }

    if (options.breakUpload.isNotEmpty())
        command.addArray ({ "--break-upload", options.breakUpload });

    // Zero or a negative value leaves the data connections unthrottled.
    if (options.readLimit > 0)
        command.addArray ({ "--read-limit", juce::String (options.readLimit) });

    // Stream flags 0 ask ChildProcess for none of the child's output. On failure both ports stay
    // 0, so isRunning() reports false, and the destructor still removes the folder.
    if (! process.start (command, 0))
    {
        ADD_FAILURE() << "could not start the stand-in service";
        return;
    }

    // Polls every 20 ms for at most about 20 s and stops early if the child exits, so the file can
    // still be missing afterwards.
    for (int waited = 0; waited < 20000 && ! ready.existsAsFile() && process.isRunning(); waited += 20)
        juce::Thread::sleep (20);

    // A missing or unreadable ready file parses to a void var whose properties read as 0, leaving
    // httpPort 0, which the check below reports.
    const auto ports = juce::JSON::parse (ready);
    httpPort = ports["http"];
    ftpPort = ports["ftp"];

    if (! isRunning())
        ADD_FAILURE() << "the stand-in service did not come up";
}

StandinService::~StandinService()
{
    // The child is stopped, and waited for up to 5 s, before its folder is deleted, so it is not
    // writing into files that are being removed.
    process.kill();
    process.waitForProcessToFinish (5000);
    folder.deleteRecursively();
}

juce::String StandinService::baseUrl() const { return serverAddress() + "/qvtutilities/QVTService.asmx/"; }

std::vector<StandinService::Upload> StandinService::uploads() const
{
    std::vector<Upload> result;
    juce::StringArray lines;
    // Until the first data connection closes the log file may not exist; the empty text then gives
    // an empty result.
    lines.addLines (folder.getChildFile ("uploads.jsonl").loadFileAsString());

    for (auto& line : lines)
    {
        if (line.isEmpty())
            continue;

        const auto entry = juce::JSON::parse (line);
        // Explicit int64 casts read the numbers whichever numeric type JSON parsing chose; a
        // missing field gives 0 or an empty string.
        result.push_back ({ entry["command"], entry["path"], (juce::int64) entry["offset"],
                            (juce::int64) entry["received"], (juce::int64) entry["size"] });
    }

    return result;
}

juce::String StandinService::Upload::toString() const
{
    return command + " " + path + " at " + juce::String (offset) + ": " + juce::String (received) + " received, "
           + juce::String (size) + " stored";
}

std::vector<StandinService::Upload> StandinService::uploadsOf (const juce::String& fileName, size_t expected) const
{
    std::vector<Upload> found;

    // Re-reads the whole log every 20 ms. It returns as soon as at least expected matches exist,
    // or after about 20 s with whatever matched, which may be fewer, so callers check the size.
    for (int waited = 0;; waited += 20)
    {
        found = uploads();
        // Keeps entries whose path ends in "/" + fileName: "IMAGE.DAT" matches
        // "/incoming/p/IMAGE.DAT" but not "/incoming/p/OLDIMAGE.DAT".
        found.erase (std::remove_if (found.begin(), found.end(),
                                     [&] (const Upload& u) { return ! u.path.endsWith ("/" + fileName); }),
                     found.end());

        if (found.size() >= expected || waited >= 20000)
            return found;

        juce::Thread::sleep (20);
    }
}

RefusingLoopbackPort::RefusingLoopbackPort() : handle (::socket (AF_INET, SOCK_STREAM, 0))
{
    // A zeroed address has port 0, so bind lets the system choose a free loopback port, which
    // getsockname then reads back. listen() is never called, so connections to it are refused.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);

    if (handle < 0 || ::bind (handle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::getsockname (handle, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        ADD_FAILURE() << "could not bind a loopback port";
        return;
    }

    // sin_port is stored in network byte order.
    port = ntohs (address.sin_port);
}

RefusingLoopbackPort::~RefusingLoopbackPort()
{
    // handle is negative only when socket() failed.
    if (handle >= 0)
        ::close (handle);
}

void makeFileset (const juce::File& folder, int imageBytes)
{
    // A default-constructed juce::Random is seeded randomly, so each call writes different bytes.
    juce::Random random;
    // An ASSERT_TRUE inside the lambda returns only from the lambda, so a failed write is recorded
    // and the remaining files are still written.
    const auto write = [&] (const char* name, int numBytes) {
        juce::MemoryBlock data ((size_t) numBytes);
        random.fillBitsRandomly (data.getData(), data.getSize());
        ASSERT_TRUE (folder.getChildFile (name).replaceWithData (data.getData(), data.getSize()));
    };

    // Sizes in bytes: DDPID 128, DDPMS 512, PQDESCR 323, CDTEXT.BIN 216.
    write ("IMAGE.DAT", imageBytes);
    write ("DDPID", 128);
    write ("DDPMS", 4 * 128);
    write ("PQDESCR", 5 * 64 + 3);
    write ("CDTEXT.BIN", 18 * 12);
    ASSERT_TRUE (folder.getChildFile ("Filetype.txt").replaceWithText ("DDP"));

    // The folder path reaches the script as $1 ("sh" fills $0), so it is never parsed as shell
    // text. The glob is expanded before the redirection creates the .part file, so the list does
    // not name itself, and the rename runs only when md5sum succeeds, so MD5-Checksum.md5 appears
    // complete or not at all.
    ASSERT_TRUE (runTool ({ "/bin/sh", "-c",
                            "cd \"$1\" && md5sum -- * > MD5-Checksum.md5.part "
                            "&& mv MD5-Checksum.md5.part MD5-Checksum.md5",
                            "sh", folder.getFullPathName() }));
}

juce::StringArray filesetFileNames()
{
    // The seven names, sorted by byte value.
    return { "CDTEXT.BIN", "DDPID", "DDPMS", "Filetype.txt", "IMAGE.DAT", "MD5-Checksum.md5", "PQDESCR" };
}

} // namespace vantrell::test
