/*
 * Implements the copy subcommand. It reads a disc from a drive or from the disc-image drive into a
 * fresh project through CDCopier, then lays the project out and saves it as project.json in the
 * output folder. The output folder is checked and created before the drive is opened. The project
 * is saved only when the copy job both finished and succeeded. Usage mistakes exit with 2, every
 * other failure with 1.
 */
#include "cli/CliCommand.h"
#include "cli/DriveCommandSupport.h"
#include "cli/TerminalInteraction.h"
#include "drive/CDCopier.h"
#include "project/ProjectFile.h"

#include <iostream>

namespace vantrell::cli
{

namespace
{
int usageError (const juce::String& text)
{
    std::cerr << "vantrell copy: " << text << "\nTry \"vantrell copy --help\".\n";
    return 2;
}

int run (const juce::StringArray& args)
{
    juce::File out;
    juce::String address;
    auto yes = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // This is tested before args[++i], so a missing value is reported rather than read out of
        // range.
        if ((arg == "--out" || arg == "--drive") && i + 1 >= args.size())
            return usageError (arg + " needs a value.");

        if (arg == "--out")
            out = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (arg == "--drive")
            address = args[++i];
        else if (arg == "--yes")
            yes = true;
        else
            return usageError ("unknown argument " + arg + ".");
    }

    // A default-constructed File means --out was never given.
    if (out == juce::File() || address.isEmpty())
        return usageError ("--drive DEVICE|image:FOLDER and --out DIR are required.");

    // An existing file, or a folder that holds anything, is refused so that nothing already there
    // is overwritten; an existing empty folder is used as it is.
    if (out.existsAsFile()
        || (out.isDirectory() && out.getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0))
    {
        std::cerr << "vantrell copy: " << out.getFullPathName() << " exists and is not an empty folder.\n";
        return 1;
    }

    // createDirectory runs only when the folder does not exist yet.
    if (! out.isDirectory() && ! out.createDirectory())
    {
        std::cerr << "vantrell copy: could not create the folder " << out.getFullPathName() << ".\n";
        return 1;
    }

    // The drive is opened only once the folder is ready, so a folder problem never touches the
    // drive; openDriveForJob prints its own reason on failure.
    auto drive = openDriveForJob ("copy", address, DrivePurpose::copying);

    if (drive == nullptr)
        return 1;

    // Questions are answered No unless --yes was given.
    TerminalInteraction ui (TerminalInteraction::answerQuestions (yes));
    CDItem project;
    project.reset();
    CDCopier copier (project, out, ui);
    auto copied = false;
    // copied is set inside the job through the reference capture; finished tells whether the job
    // window completed, and both must be true for the project to be saved.
    const auto finished = ui.runJob ({ "Copy CD", {}, true, 60000 }, [&] (JobProgress& progress) {
        JobProgressView view (progress);
        copied = copier.copy (*drive, 0, view);
    });

    if (! finished || ! copied)
        return 1;

    // The project is laid out after copying and before saving, so project.json holds the laid-out
    // disc.
    project.layoutProject();
    const auto projectJson = out.getChildFile ("project.json");

    // The error string exists only within this if statement.
    if (juce::String error; ! projectFile::save (project, projectJson, error))
    {
        showError (ui, error);
        return 1;
    }

    // The number printed is the track number of the project's last row.
    std::cout << "Copied " << project.getRow (project.rowCount() - 1)->track << " tracks into " << out.getFullPathName()
              << "\n";
    return 0;
}

const CliCommand command { "copy", "copy an audio CD, from a drive or the disc-image drive, into a project",
                           "Usage: vantrell copy --drive DEVICE|image:FOLDER --out DIR [--yes]\n"
                           "\n"
                           "Reads the disc's first session: its tracks with pauses and index points, ISRCs, MCN\n"
                           "and CD-Text, and its audio sample for sample. Writes DIR/audio.wav and\n"
                           "DIR/project.json, which \"vantrell make --project\" takes.\n"
                           "\n"
                           "  --drive DEVICE  a drive's device node, e.g. /dev/sr0 (see \"vantrell drives\"), or\n"
                           "                  image:FOLDER for the disc-image drive: FOLDER holds disc.cue with\n"
                           "                  disc.bin (16-bit little-endian stereo) and may hold disc.cdt\n"
                           "  --out DIR       the folder to write; created, refused when it is not empty\n"
                           "  --yes           answer Yes to questions (default: No)\n"
                           "\n"
                           "Exit status 0 only when the whole disc was copied.\n",
                           run };

const CliCommand::Registration registration (command);
} // namespace

} // namespace vantrell::cli
