/*
 * Implements "upload". parse reads the folder, the identifiers, the service address and the disc
 * number. runUpload verifies the fileset with checkFileset, which also gives the list of files to
 * send, and adds the package's file-type file when the folder holds one. It then verifies the user
 * with the web service, checks the disc number against the project's kind, empties the remote
 * folder, uploads and asks the service to create activities. The first step that fails ends the
 * run with status 1.
 */
#include "cli/CliCommand.h"
#include "cli/FilesetCheck.h"
#include "ddp/UploadPackage.h"
#include "upload/FtpUploader.h"
#include "upload/WebServiceClient.h"

#include <iostream>

namespace vantrell::cli
{

namespace
{
const juce::String usage =
    "Usage: vantrell upload DIR --customer ID --project ID [--service-url URL] [--disc N]\n"
    "\n"
    "Checks the DDP fileset in DIR as \"vantrell verify\" does, then delivers it to the manufacturer:\n"
    "asks the web service for the project's FTP location, empties the remote folder, uploads the\n"
    "fileset's files and Filetype.txt (resuming broken transfers) and asks the service to test the\n"
    "files. Nothing is sent or deleted unless the fileset verifies. Progress goes to stderr (Ctrl-C cancels); the service's\n"
    "answer is printed on stdout. Exits 0 only when the service confirmed the upload.\n"
    "\n"
    "Options:\n"
    "  --customer ID       the customer ID\n"
    "  --project ID        the quotation/sales ID of the project\n"
    "  --service-url URL   the manufacturer's web server, e.g. http://127.0.0.1:8080 (default "
    + juce::String (defaultWebServiceServer)
    + ")\n"
      "  --disc N            which disc of a multi-disc set DIR holds (1, 2, ...)\n";

struct UploadOptions
{
    juce::File folder;
    juce::String customer, project, server { defaultWebServiceServer };
    // A disc of 0 means --disc was not given; parse accepts values from 1 to 999.
    int disc = 0;
};

/** Fills options from the arguments; returns an error text, or empty when they are complete. */
juce::String parse (const juce::StringArray& args, UploadOptions& options)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // Every argument starting with "--" takes the next argument as its value; any other
        // argument is taken as a folder.
        if (arg.startsWith ("--"))
        {
            if (i + 1 >= args.size())
                return arg + " needs a value.";

            const auto value = args[++i];

            // The window takes the identifiers trimmed and in upper case; so does the tool.
            if (arg == "--customer")
                options.customer = value.trim().toUpperCase();
            else if (arg == "--project")
                options.project = value.trim().toUpperCase();
            else if (arg == "--service-url")
                options.server = value;
            else if (arg == "--disc")
            {
                // Must be digits only, not empty, and at most three digits: 1 to 999.
                if (! value.containsOnly ("0123456789") || value.isEmpty() || value.getIntValue() < 1
                    || value.length() > 3)
                    return "--disc needs a disc number of 1 or more.";

                options.disc = value.getIntValue();
            }
            else
                return "unknown option " + arg + ".";
        }
        else if (options.folder == juce::File())
            options.folder = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        else
            return "only one folder can be uploaded.";
    }

    if (options.folder == juce::File())
        return "name the folder of the fileset to upload.";

    // The folder must exist already at parse time, so the registered argument check refuses a
    // missing folder too.
    if (! options.folder.isDirectory())
        return "no such folder: " + options.folder.getFullPathName();

    if (options.customer.isEmpty() || options.project.isEmpty())
        return "--customer and --project are both needed.";

    // Only the scheme is checked here.
    if (! options.server.startsWithIgnoreCase ("https://") && ! options.server.startsWithIgnoreCase ("http://"))
        return "--service-url must start with http:// or https://.";

    return {};
}

int runUpload (const juce::StringArray& args)
{
    UploadOptions options;
    const auto problem = parse (args, options);

    if (problem.isNotEmpty())
    {
        std::cerr << "vantrell upload: " << problem << "\n\n" << usage;
        return 2;
    }

    TerminalInteraction ui (TerminalInteraction::answerQuestions (false));

    // Only a fileset that verifies is sent, and only its own files: nothing remote is deleted
    // before that is known.
    juce::StringArray files;

    // files receives the names checkFileset returns for the fileset, and these become the upload
    // list.
    if (! checkFileset (options.folder, ui, files, [] (const checksumList::Entry&) {}))
    {
        std::cerr << "vantrell upload: " << TerminalInteraction::visible (options.folder.getFullPathName())
                  << " does not hold a fileset that verifies; nothing was sent or deleted.\n";
        return 1;
    }

    // Added to the list only when the folder actually holds it.
    if (options.folder.getChildFile (UploadPackage::fileTypeFileName).exists())
        files.add (UploadPackage::fileTypeFileName);

    // Refuses the upload before any remote action when a listed file cannot be sent; the returned
    // text gives the reason and is shown as an error.
    if (const auto unsendable = FtpUploader::findUnsendableFile (options.folder, files); unsendable.isNotEmpty())
    {
        showError (ui, unsendable);
        return 1;
    }

    // A fileset in a folder on disk is plain, as "vantrell make" writes it: it is sent as it is.
    TransferProgressListener listener (ui);
    WebServiceClient client (listener, webServiceBaseUrl (options.server));

    if (! client.verifyUser (options.customer, options.project))
        return 1;

    // The disc number must match the project's kind: it is required for a multi-disc set and
    // refused for a single disc.
    if (client.isMultiDiscProject() && options.disc == 0)
    {
        showError (ui, "This project is a multi-disc set: name the disc with --disc N.");
        return 1;
    }

    if (! client.isMultiDiscProject() && options.disc > 0)
    {
        showError (ui, "This project is a single disc: leave out --disc.");
        return 1;
    }

    FtpUploader uploader (listener, client.getFtpAccount());

    // The steps run in order with short-circuiting: the remote folder is emptied first, then the
    // files go up, then the service is asked to test them. A failure at any step skips the rest.
    if (! uploader.deleteRemoteContents (options.disc) || ! uploader.uploadFiles (options.folder, files, options.disc)
        || ! client.createActivities())
        return 1;

    // The service's text comes from a server, so it is escaped like every other message before it
    // reaches the terminal.
    std::cout << TerminalInteraction::visible (client.getSuccessText()) << std::endl;
    return 0;
}

// Registered under "upload". The last lambda runs parse alone with throwaway options; its folder
// check reads the disk, but nothing is sent.
const CliCommand command { "upload", "deliver a DDP fileset to the manufacturer", usage, runUpload,
                           [] (const juce::StringArray& args) {
                               UploadOptions options;
                               return parse (args, options);
                           } };
const CliCommand::Registration registration (command);
} // namespace

} // namespace vantrell::cli
