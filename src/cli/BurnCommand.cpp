/*
 * Implements the burn subcommand. It parses the options, loads a JSON project, lays it out and
 * runs the application's checks on it, then opens the named drive and writes the disc through
 * TestCDBurner inside a terminal job window. Bad arguments exit with status 2 before anything is
 * loaded or opened. Each later step that fails exits with 1 after its own message.
 */
#include "cli/CliCommand.h"
#include "cli/DriveCommandSupport.h"
#include "cli/TerminalInteraction.h"
#include "drive/TestCDBurner.h"
#include "project/ProjectFile.h"
#include "project/ProjectValidation.h"

#include <iostream>

namespace vantrell::cli
{

namespace
{
int usageError (const juce::String& text)
{
    // Status 2 keeps usage mistakes apart from the status 1 that every later failure returns.
    std::cerr << "vantrell burn: " << text << "\nTry \"vantrell burn --help\".\n";
    return 2;
}

int run (const juce::StringArray& args)
{
    juce::File projectPath;
    juce::String address;
    double speed = 0.0;
    auto yes = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // This is checked before the value is taken with args[++i], so a trailing --drive is
        // reported instead of being read past the end of args.
        const auto needsValue = arg == "--project" || arg == "--drive" || arg == "--speed";

        if (needsValue && i + 1 >= args.size())
            return usageError (arg + " needs a value.");

        // A relative path resolves against the working directory; an absolute one stays as given.
        if (arg == "--project")
            projectPath = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (arg == "--drive")
            address = args[++i];
        else if (arg == "--speed")
        {
            const auto text = args[++i].trim();

            // Only digits and dots are allowed, so text such as "-2" or "1e2" is refused; the
            // value must then be above 0 and at most 100.
            if (text.isEmpty() || ! text.containsOnly ("0123456789.") || text.getDoubleValue() <= 0
                || text.getDoubleValue() > 100)
                return usageError ("--speed needs a multiple of the CD speed from 1 to 100, not \"" + text + "\".");

            speed = text.getDoubleValue();
        }
        else if (arg == "--yes")
            yes = true;
        else
            return usageError ("unknown argument " + arg + ".");
    }

    // A default-constructed File means --project was never given.
    if (projectPath == juce::File() || address.isEmpty())
        return usageError ("--project FILE and --drive DEVICE|image:FOLDER are required.");

    // Without --yes every question the checks ask is answered No, which stops the burn.
    TerminalInteraction ui (TerminalInteraction::answerQuestions (yes));
    CDItem project;
    project.reset();
    juce::String error;

    if (! projectFile::load (projectPath, project, error))
    {
        showError (ui, error);
        return 1;
    }

    // The project is laid out before validateProject sees it, so the checks run on the laid-out
    // disc.
    project.layoutProject();

    if (! validateProject (project, ui))
        return 1;

    // openDriveForJob has already printed the reason when it returns null.
    auto drive = openDriveForJob ("burn", address, DrivePurpose::burning);

    if (drive == nullptr)
        return 1;

    TestCDBurner burner (project, ui);
    auto burnt = false;
    // The lambda runs inside runJob's job window and stores the burner's result in burnt through
    // the reference capture; finished only tells whether the job window itself completed.
    const auto finished = ui.runJob ({ "Burn CD", {}, true, 60000 }, [&] (JobProgress& progress) {
        JobProgressView view (progress);
        // The speed is multiplied by 176.4 and rounded, so --speed 4 gives 706; without --speed
        // the burner receives 0.
        burnt = burner.burn (*drive, juce::roundToInt (speed * 176.4), view);
    });

    // Both must hold: a job that ran to its end but did not burn still exits with 1.
    return finished && burnt ? 0 : 1;
}

// The third string is what "vantrell burn --help" prints.
const CliCommand command { "burn", "burn a project as a test CD, on a drive or the disc-image drive",
                           "Usage: vantrell burn --project FILE --drive DEVICE|image:FOLDER [--speed N] [--yes]\n"
                           "\n"
                           "Checks the project as the application does, renders its audio and writes it\n"
                           "disc-at-once with its pauses, index points, ISRCs, MCN and CD-Text; an Enhanced CD's\n"
                           "data session follows as a second session.\n"
                           "\n"
                           "  --project FILE  the disc as a JSON project file\n"
                           "  --drive DEVICE  a drive's device node, e.g. /dev/sr0 (see \"vantrell drives\"), or\n"
                           "                  image:FOLDER for the disc-image drive: FOLDER, empty, receives\n"
                           "                  disc.cue, disc.bin and disc.cdt\n"
                           "  --speed N       write at N times the CD speed (default: the drive's fastest)\n"
                           "  --yes           answer Yes to the checks' questions (default: No, which stops)\n"
                           "\n"
                           "Exit status 0 only when the whole disc was written.\n",
                           run };

// Adds the command to the registry during static initialisation, before main runs.
const CliCommand::Registration registration (command);
} // namespace

} // namespace vantrell::cli
