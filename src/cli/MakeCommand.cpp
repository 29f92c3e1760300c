/*
 * Implements "make". parse turns the arguments into MakeOptions and requires one disc source and
 * at least one destination. run fills a CDItem from a project file, a cue sheet, another DDP
 * fileset or audio files, then lays it out. It can save the disc as a project file, and it writes
 * a DDP fileset through UploadPackage::writeVerifiedFileset. The fileset is written to a private
 * folder beside the target and read back into a second CDItem, and only then takes the target's
 * place. The command's argument check reuses the same parse without running anything.
 */
#include "cli/CliCommand.h"
#include "cli/TerminalInteraction.h"
#include "core/PrivateTempFolder.h"
#include "ddp/DDPMaster.h"
#include "ddp/DDPReader.h"
#include "ddp/UploadPackage.h"
#include "import/AudioFileImport.h"
#include "import/CueSheet.h"
#include "project/ProjectFile.h"
#include "project/ProjectValidation.h"

#include <iostream>
#include <sys/stat.h>

namespace vantrell::cli
{

namespace
{
/** Without a grid or a player, refreshing the project only means the layout pass. */
class LayoutOnlyView final : public ProjectView
{
public:
    // Holds a reference only, so the project must outlive the view; in run both live in the same
    // scope.
    explicit LayoutOnlyView (CDItem& projectToUse) : project (projectToUse) {}

    void refreshProject() override { project.layoutProject(); }
    // With no player and no header fields there is nothing to load or redraw; only refreshProject
    // has an effect.
    void loadTimeline() override {}
    void refreshHeaderFields (bool) override {}

private:
    CDItem& project;
};

// A default-constructed juce::File in any file field means that option was not given; the source
// and destination checks in parse rely on this.
struct MakeOptions
{
    juce::File out, projectFile, cueSheet, fromDDP, saveProject;
    juce::Array<juce::File> audioFiles;
    ImportOptions import;
    // pauseOrOffsetGiven is set by --pause-seconds or --index-offset so that parse can refuse them
    // when no audio files are given.
    bool titlesFromNames = false, yes = false, pauseOrOffsetGiven = false;
};

/** Parses the arguments; returns what makes them unusable, or empty. */
juce::String parse (const juce::StringArray& args, MakeOptions& options)
{
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // These options read the next argument. Checking the count here lets each branch below use
        // args[++i] without running past the end.
        const auto needsValue = arg == "--out" || arg == "--project" || arg == "--pause-seconds"
                                || arg == "--index-offset" || arg == "--cue" || arg == "--from-ddp"
                                || arg == "--save-project";

        if (needsValue && i + 1 >= args.size())
            return arg + " needs a value.";

        if (arg == "--out")
        {
            // Relative paths are resolved against the working folder.
            options.out = workingFolder.getChildFile (args[++i]);
        }
        else if (arg == "--project")
        {
            options.projectFile = workingFolder.getChildFile (args[++i]);
        }
        else if (arg == "--cue")
        {
            options.cueSheet = workingFolder.getChildFile (args[++i]);
        }
        else if (arg == "--from-ddp")
        {
            options.fromDDP = workingFolder.getChildFile (args[++i]);
        }
        else if (arg == "--save-project")
        {
            options.saveProject = workingFolder.getChildFile (args[++i]);
        }
        else if (arg == "--pause-seconds")
        {
            // Accepts only plain decimals: digits, optionally followed by a dot and more digits.
            // "2" and "2.5" pass, while ".5", "2.", "-1" and "1e3" fail. "1.2.3" also fails,
            // because its fraction "2.3" holds a dot.
            const auto text = args[++i].trim();
            const auto digits = "0123456789";
            const auto whole = text.upToFirstOccurrenceOf (".", false, false);
            const auto fraction = text.fromFirstOccurrenceOf (".", false, false);
            const auto isNumber =
                whole.isNotEmpty() && whole.containsOnly (digits)
                && (! text.containsChar ('.') || (fraction.isNotEmpty() && fraction.containsOnly (digits)));

            // The 3600 limit is one hour of pause; "0" is accepted.
            if (! isNumber || text.getDoubleValue() > 3600.0)
                return "--pause-seconds needs a number of seconds from 0 to 3600, not \"" + text + "\".";

            // Stored in frames: the seconds times cd::framesPerSecond, rounded to the nearest
            // whole frame.
            options.import.defaultPause = juce::roundToInt (text.getDoubleValue() * cd::framesPerSecond);
            options.pauseOrOffsetGiven = true;
        }
        else if (arg == "--index-offset")
        {
            const auto text = args[++i].trim();

            // Allows at most six digits, so getIntValue stays within int. Negatives are refused
            // because '-' is not a digit.
            if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 6)
                return "--index-offset needs a whole number of frames, not \"" + text + "\".";

            options.import.indexOffset = text.getIntValue();
            options.pauseOrOffsetGiven = true;
        }
        else if (arg == "--titles-from-names")
        {
            options.titlesFromNames = true;
        }
        else if (arg == "--yes")
        {
            options.yes = true;
        }
        else if (arg.startsWith ("-"))
        {
            return "unknown option " + arg + ".";
        }
        else
        {
            options.audioFiles.add (workingFolder.getChildFile (arg));
        }
    }

    // At least one destination is needed. Giving both saves the project and also writes the
    // fileset.
    if (options.out == juce::File() && options.saveProject == juce::File())
        return "--out DIR or --save-project FILE is required.";

    const auto fromAudio = ! options.audioFiles.isEmpty();
    // Counts the disc sources given; any number of audio files counts as one source.
    const auto numSources = (options.projectFile != juce::File() ? 1 : 0) + (options.cueSheet != juce::File() ? 1 : 0)
                            + (options.fromDDP != juce::File() ? 1 : 0) + (fromAudio ? 1 : 0);

    if (numSources > 1)
        return "give only one of --project, --cue, --from-ddp and audio files.";

    if (numSources == 0)
        return "give --project FILE, --cue FILE, --from-ddp DIR or one or more audio files.";

    // Pause, offset and title options only shape an audio import. With any other source they are
    // refused rather than silently ignored.
    if (! fromAudio && (options.titlesFromNames || options.pauseOrOffsetGiven))
        return "the import options only go with audio files.";

    // Tracks follow the order of the files on the command line.
    options.import.fileOrder = ImportOptions::FileOrder::asGiven;

    return {};
}

// Returns true only for a directory with no entries. The first count leaves out hidden entries;
// the second counts the names starting with a dot, which the first may have skipped.
bool isEmptyFolder (const juce::File& folder)
{
    return folder.isDirectory()
           && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*")
                  == 0
           && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*") == 0;
}

int run (const juce::StringArray& args)
{
    MakeOptions options;

    if (const auto problem = parse (args, options); problem.isNotEmpty())
    {
        std::cerr << "vantrell make: " << problem << "\nTry \"vantrell make --help\".\n";
        return 2;
    }

    // A missing target or an empty folder is accepted. It is only replaced at the end, once the
    // new fileset is written and read back.
    if (options.out != juce::File() && options.out.exists() && ! isEmptyFolder (options.out))
    {
        std::cerr << "vantrell make: " << options.out.getFullPathName() << " exists and is not an empty folder.\n";
        return 1;
    }

    const auto titlesFromNames = options.titlesFromNames;
    // questions answers Yes/No boxes according to --yes and presses the first button of any other
    // box with several buttons.
    const auto questions = TerminalInteraction::answerQuestions (options.yes);

    // The import's one question of its own is whether to take the file names as titles.
    TerminalInteraction ui ([titlesFromNames, questions] (const MessageBox& box) {
        // The box titled "CD-Text" follows --titles-from-names rather than --yes, so the two
        // choices stay independent.
        return box.title == "CD-Text" ? juce::String (titlesFromNames ? "Yes" : "No") : questions (box);
    });

    CDItem project;
    project.reset();
    DDPMaster master (project, ui);

    if (options.projectFile != juce::File())
    {
        juce::String error;

        if (! projectFile::load (options.projectFile, project, error, projectFile::SourceCheck::everyRow))
        {
            showError (ui, error);
            return 1;
        }
    }
    else if (options.cueSheet != juce::File())
    {
        if (! cueSheet::load (options.cueSheet, project, ui))
            return 1;
    }
    else if (options.fromDDP != juce::File())
    {
        if (! master.open (options.fromDDP))
            return 1;
    }
    else
    {
        juce::UndoManager undoManager;
        LayoutOnlyView view (project);
        ProjectSession session { project, undoManager, view, ui };
        options.import.songOrderNote = ImportOptions::SongOrderNote::leaveOut;

        // Every file named must become a track: a disc with one missing is not the disc asked for.
        if (! importFiles (session, options.audioFiles, project.rowCount(), options.import) || ui.errorCount() > 0)
        {
            std::cerr << "vantrell make: not every audio file could be used; nothing was written.\n";
            return 1;
        }
    }

    // Laid out here for every source, so that saving and writing both start from the same layout.
    project.layoutProject();

    if (options.saveProject != juce::File())
    {
        juce::String error;

        if (! projectFile::save (project, options.saveProject, error))
        {
            showError (ui, error);
            return 1;
        }

        std::cout << "Saved " << options.saveProject.getFullPathName() << "\n";

        // With only --save-project given, the run ends here once the project file is written.
        if (options.out == juce::File())
            return 0;
    }

    // The fileset is written beside the target and takes its place only once it has been read
    // back, so that a failed run leaves nothing behind.
    juce::File partial;
    // check receives the fileset as it is read back; its layout gives the track count and length
    // reported at the end.
    CDItem check;
    UploadPackage::FilesetSteps steps;
    // For a disc copied from another fileset, master.confirmDifferences must also agree.
    steps.validate = [&] {
        return validateProject (project, ui) && (options.fromDDP == juce::File() || master.confirmDifferences());
    };
    steps.createFolder = [&] {
        juce::String error;
        // Creates the folder in the target's parent, named with a dot, the target's name and a
        // dash. The final move therefore stays within one parent folder. On failure it returns a
        // default File, which the check below tests for.
        partial =
            createFreshPrivateFolder (options.out.getParentDirectory(), "." + options.out.getFileName() + "-", error);

        if (partial == juce::File())
            showError (ui, "Could not create a folder beside " + options.out.getFullPathName() + ": " + error);

        return partial;
    };
    steps.readBack = [&] (const juce::File& folder) {
        // Cleared so the read-back fills an empty project.
        check.reset();
        return DDPReader (check, ui).readDDP (nullptr, folder);
    };

    const auto written = UploadPackage::writeVerifiedFileset (project, ui, nullptr, steps);

    // The target can only be missing or an empty folder here, as checked at the start. It is
    // removed only after the fileset was written and verified, and the move comes last. If
    // removing or moving fails, the private folder is deleted below.
    if (written && (! options.out.exists() || options.out.deleteFile()) && partial.moveFileTo (options.out))
    {
        // The folder beside the target was private while it was being written; in its place it
        // gets the permissions any new folder of the user gets.
        const auto mask = ::umask (0);
        ::umask (mask);
        ::chmod (options.out.getFullPathName().toRawUTF8(), 0777 & ~mask);

        check.layoutProject();
        // The last row's track number is reported as the number of tracks, and the end marker's
        // start as the disc's length.
        std::cout << "Wrote " << options.out.getFullPathName() << ": " << check.getRow (check.rowCount() - 1)->track
                  << " tracks, " << check.endMarker->start.toString() << "\n";
        return 0;
    }

    // The fileset was written and verified, but deleting the target or moving the folder into
    // place failed.
    if (written)
        showError (ui, "Could not put the fileset in place as " + options.out.getFullPathName() + ".");

    // partial stays a default File when the folder was never created, so there is nothing to
    // delete then.
    if (partial != juce::File())
        partial.deleteRecursively();

    return 1;
}

// Registered under "make". The last lambda runs parse alone with throwaway options, which checks
// the arguments without building or writing anything.
const CliCommand command {
    "make", "write a DDP 2.00 fileset from audio files or a project file",
    "Usage: vantrell make (--out DIR | --save-project FILE | both)\n"
    "                    (--project FILE | --cue FILE | --from-ddp DIR | [options] AUDIO...) [--yes]\n"
    "\n"
    "Builds the disc, checks it as the application does before an upload, writes a DDP 2.00\n"
    "fileset (control files in plain text) into DIR and reads it back to verify it.\n"
    "\n"
    "  --out DIR              the folder to write; created, refused when it exists and is not empty;\n"
    "                         a run that fails leaves it as it was\n"
    "  --save-project FILE    also (or, without --out, only) save the disc as a JSON project file,\n"
    "                         where titles, ISRCs and the MCN can be filled in for --project\n"
    "  --project FILE         the disc as a JSON project file (see docs/project-file.md)\n"
    "  --cue FILE             the disc as a cue sheet with WAV, AIFF or FLAC files; its times are kept\n"
    "  --from-ddp DIR         the disc of another DDP fileset, copied byte for byte; what the copy\n"
    "                         can't reproduce is named first and asked about\n"
    "  AUDIO...               WAV, AIFF or FLAC files at 44.1 kHz, one track each, in the given order\n"
    "  --pause-seconds S      pause before every track but the first (default 2)\n"
    "  --index-offset FRAMES  silence between a track's index point and its audio (default 10)\n"
    "  --titles-from-names    take the file names as CD-Text titles\n"
    "  --yes                  answer Yes to the checks' questions (default: No, which stops)\n"
    "\n"
    "Exit status 0 only when the fileset was written and verified.\n",
    run,
    [] (const juce::StringArray& args) {
        MakeOptions options;
        return parse (args, options);
    }
};

const CliCommand::Registration registration (command);
} // namespace

} // namespace vantrell::cli
