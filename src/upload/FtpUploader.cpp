#include "upload/FtpUploader.h"

#include "core/RegularFile.h"

namespace vantrell
{

namespace
{
/** Percent-encodes each segment of a slash-separated path, keeping the slashes. */
juce::String escapePath (const juce::String& path)
{
    juce::String result;
    int start = 0;

    for (;;)
    {
        const auto slash = path.indexOfChar (start, '/');
        result << cURLWrapper::escape (path.substring (start, slash < 0 ? path.length() : slash));

        if (slash < 0)
            return result;

        result << '/';
        start = slash + 1;
    }
}

/** Frees a libcurl string list when it goes. */
struct CommandList
{
    ~CommandList() { curl_slist_free_all (list); }
    curl_slist* list = nullptr;
};
} // namespace

FtpUploader::FtpUploader (TransferProgressListener& transferListener, const FtpAccount& ftpAccount)
    : listener (transferListener), ui (transferListener.getInteraction()), account (ftpAccount)
{
}

const juce::StringArray& FtpUploader::filesetNames()
{
    static const juce::StringArray names { "CDTEXT.BIN",       "DDPID",  "DDPMS", "Filetype.txt", "IMAGE.DAT",
                                           "MD5-Checksum.md5", "PQDESCR" };
    return names;
}

juce::String FtpUploader::remoteFolderPath (const juce::String& remoteDir, int discNumber)
{
    auto path = remoteDir.replaceCharacter ('\\', '/');

    if (! path.endsWithChar ('/'))
        path << '/';

    if (! path.startsWithChar ('/'))
        path = "/" + path;

    if (discNumber > 0)
        path << "disc" << discNumber << '/';

    return path;
}

juce::String FtpUploader::addressOf (const juce::String& path) const
{
    return "ftp://" + account.host + ":" + account.port + escapePath (path);
}

void FtpUploader::showUserAbort() { ui.showMessage ({ MessageIcon::warning, "Ready!", "User abort.", { "OK" } }); }

bool FtpUploader::setUpTransfer (cURLWrapper& wrapper)
{
    const auto unsafe = account.findUnsafeValue();

    if (unsafe.isNotEmpty())
    {
        showError (ui, unsafe);
        return false;
    }

    // The login goes to libcurl on its own, never inside the address, so that "@", ":" or "/" in
    // it cannot change where the upload goes.
    const auto configured =
        wrapper.init() && wrapper.setOption (CURLOPT_CONNECTTIMEOUT, 60L)
        && wrapper.setOption (CURLOPT_FTP_RESPONSE_TIMEOUT, 10L) && wrapper.setOption (CURLOPT_FTP_USE_EPSV, 0L)
        && wrapper.setOption (CURLOPT_USERNAME, account.user) && wrapper.setOption (CURLOPT_PASSWORD, account.password);

    if (! configured)
        showError (ui, wrapper.getLastError());

    return configured;
}

bool FtpUploader::deleteRemoteContents (int discNumber)
{
    const auto folder = remoteFolderPath (account.remoteDir, discNumber);

    // "*" lets libcurl carry on when a name is missing. The list and the listing's sink outlive
    // the wrapper that points at them.
    CommandList commands;

    for (auto& name : filesetNames())
        commands.list = curl_slist_append (commands.list, ("*DELE " + folder + name).toRawUTF8());

    juce::MemoryOutputStream listing (256);
    cURLWrapper wrapper;

    if (! setUpTransfer (wrapper))
        return false;

    wrapper.downloadSink = &listing;

    if (! wrapper.setPostQuote (commands.list) || ! wrapper.setOption (CURLOPT_URL, addressOf (folder)))
    {
        showError (ui, wrapper.getLastError());
        return false;
    }

    const auto result = listener.runTransfer (wrapper, "Deleting remote folder contents");
    wrapper.setPostQuote (nullptr);

    // A failed listing or deletion, typically of a folder that does not exist yet, does not stop
    // the upload.
    if (result == TransferResult::cancelled)
    {
        showUserAbort();
        return false;
    }

    return true;
}

juce::String FtpUploader::findUnsendableFile (const juce::File& workFolder, const juce::StringArray& fileNames)
{
    for (auto& name : fileNames)
    {
        const auto file = workFolder.getChildFile (name);

        if (name.containsAnyOf ("/\\") || name == "." || name == ".." || ! file.existsAsFile())
            return "File not found: " + name + ".";

        if (! regularFile::existsWithoutLink (file))
            return name + " is a link or not a regular file; only the fileset's own files are sent.";
    }

    return {};
}

bool FtpUploader::uploadFiles (const juce::File& workFolder, const juce::StringArray& fileNames, int discNumber)
{
    const auto folder = remoteFolderPath (account.remoteDir, discNumber);
    cURLWrapper wrapper;

    if (! setUpTransfer (wrapper))
        return false;

    const auto configured = wrapper.setOption (CURLOPT_ACCEPT_ENCODING, juce::String())
                            && wrapper.setOption (CURLOPT_TIMEOUT, 28800L)
                            && wrapper.setOption (CURLOPT_LOW_SPEED_LIMIT, 0L)
                            && wrapper.setOption (CURLOPT_FTP_CREATE_MISSING_DIRS, (long) CURLFTP_CREATE_DIR)
                            && wrapper.setOption (CURLOPT_HEADER, 0L)
                            // libcurl 7.88 often sits out a whole second on a reused FTP connection
                            // before it opens the next data connection; one login per transfer costs
                            // less, and a resume after a broken connection starts on a clean one.
                            && wrapper.setOption (CURLOPT_FORBID_REUSE, 1L);

    if (! configured)
    {
        showError (ui, wrapper.getLastError());
        return false;
    }

    if (fileNames.isEmpty())
    {
        showError (ui, "No files to upload.");
        return false;
    }

    if (const auto problem = findUnsendableFile (workFolder, fileNames); problem.isNotEmpty())
    {
        showError (ui, problem);
        return false;
    }

    // Any order will do for the server; a sorted one makes the run repeatable.
    auto names = fileNames;
    names.sort (false);

    for (auto& name : names)
        if (! uploadOneFile (wrapper, workFolder.getChildFile (name), folder + name))
            return false;

    return true;
}

bool FtpUploader::uploadOneFile (cURLWrapper& wrapper, const juce::File& file, const juce::String& remotePath)
{
    constexpr int maxAttempts = 3;
    const auto url = addressOf (remotePath);
    const auto name = file.getFileName();
    const auto fileSize = file.getSize();
    juce::int64 offset = 0;
    bool append = false;

    for (int attempt = 0; attempt < maxAttempts; ++attempt)
    {
        juce::FileInputStream source (file);

        if (source.failedToOpen() || (append && ! source.setPosition (offset)))
        {
            showError (ui, "Could not read the file " + file.getFullPathName() + ": "
                               + source.getStatus().getErrorMessage());
            return false;
        }

        const auto prepared = wrapper.setOption (CURLOPT_URL, url) && wrapper.setOption (CURLOPT_NOBODY, 0L)
                              && wrapper.setOption (CURLOPT_UPLOAD, 1L)
                              && wrapper.setOption (CURLOPT_APPEND, append ? 1L : 0L)
                              && wrapper.setUploadSize (fileSize - offset);

        if (! prepared)
        {
            showError (ui, wrapper.getLastError());
            return false;
        }

        const auto status = attempt == 0 ? "Uploading file " + name
                                         : "Resuming upload of file " + name + ", attempt " + juce::String (attempt + 1)
                                               + " of " + juce::String (maxAttempts);

        wrapper.uploadSource = &source;
        const auto result = listener.runTransfer (wrapper, status);
        wrapper.uploadSource = nullptr;

        if (result == TransferResult::succeeded)
            return true;

        if (result == TransferResult::cancelled)
        {
            showUserAbort();
            return false;
        }

        // Bytes libcurl counted as sent may have been lost in flight, so only the server's own
        // size says how much arrived: the file is complete when it is whole there, and a further
        // attempt appends from there (or starts over when the server cannot tell).
        const auto transferError = wrapper.getLastError();
        bool cancelled = false;
        const auto remoteSize = askRemoteSize (wrapper, url, name, cancelled);

        if (cancelled)
        {
            showUserAbort();
            return false;
        }

        if (remoteSize == fileSize)
            return true;

        showError (ui, transferError);
        append = juce::isPositiveAndBelow (remoteSize, fileSize);
        offset = append ? remoteSize : 0;
    }

    return false;
}

juce::int64 FtpUploader::askRemoteSize (cURLWrapper& wrapper, const juce::String& url, const juce::String& fileName,
                                        bool& cancelled)
{
    const auto prepared = wrapper.setOption (CURLOPT_URL, url) && wrapper.setOption (CURLOPT_UPLOAD, 0L)
                          && wrapper.setOption (CURLOPT_APPEND, 0L) && wrapper.setOption (CURLOPT_NOBODY, 1L);

    if (! prepared)
        return -1;

    const auto result = listener.runTransfer (wrapper, "Checking upload of file " + fileName);
    cancelled = result == TransferResult::cancelled;
    return result == TransferResult::succeeded ? wrapper.getRemoteFileSize() : -1;
}

} // namespace vantrell
