#pragma once

#include "upload/FtpAccount.h"
#include "upload/TransferProgressListener.h"

namespace vantrell
{

/**
    Moves a prepared fileset to the manufacturer's FTP server: empties the disc's remote folder,
    then uploads every file of the work folder, each with up to three attempts. A later attempt
    asks the server how much of the file arrived and appends from there, so bytes lost in flight
    are sent again.

    Each step is one or more transfers behind the "Transfer Progress" window; called on the
    message thread (or the command-line tool's main thread).
*/
class FtpUploader final
{
public:
    FtpUploader (TransferProgressListener& listener, const FtpAccount& account);

    /** The disc's folder on the server: remoteDir with forward slashes, wrapped in "/", plus
        "discN/" for disc N of a multi-disc set (discNumber 0 = a single disc). */
    static juce::String remoteFolderPath (const juce::String& remoteDir, int discNumber);

    /** Deletes the names of an earlier fileset from the disc's remote folder. A folder that does
        not exist yet is no failure; false only when the user cancelled or the transfer could not
        be set up. */
    bool deleteRemoteContents (int discNumber);

    /** Uploads the named files of workFolder into the disc's remote folder. Every one of them
        must be a regular file directly in workFolder, not a link: otherwise nothing is sent.
        True when every file arrived completely. */
    bool uploadFiles (const juce::File& workFolder, const juce::StringArray& fileNames, int discNumber);

    /** The message for the first named file that can't be sent as it is (missing, not a regular
        file, or a link), or empty when all can. */
    static juce::String findUnsendableFile (const juce::File& workFolder, const juce::StringArray& fileNames);

    /** The names an earlier fileset may have left in the remote folder, in deletion order. */
    static const juce::StringArray& filesetNames();

private:
    /** The transfer address of a path on the server; the path's segments percent-encoded, the
        login kept out of it. */
    juce::String addressOf (const juce::String& path) const;
    bool setUpTransfer (cURLWrapper& wrapper);
    bool uploadOneFile (cURLWrapper& wrapper, const juce::File& file, const juce::String& remotePath);

    /** The file's size on the server, -1 when unknown; cancelled is set when the user stopped. */
    juce::int64 askRemoteSize (cURLWrapper& wrapper, const juce::String& url, const juce::String& fileName,
                               bool& cancelled);
    void showUserAbort();

    TransferProgressListener& listener;
    UserInteraction& ui;
    FtpAccount account;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FtpUploader)
};

} // namespace vantrell
