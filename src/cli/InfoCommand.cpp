/*
 * Implements the info subcommand. It reads a DDP fileset into a fresh project, lays it out, and
 * can also write a cue sheet and a PQ sheet from it. It then prints the disc either as
 * project-file JSON or as a text table of disc fields and rows. parse serves both run and the
 * command's argument check, so both refuse the same arguments. Unusable arguments exit with 2; a
 * failed read, any error reported while reading, or a sheet that fails to write exits with 1.
 */
#include "cli/CliCommand.h"
#include "cli/TerminalInteraction.h"
#include "ddp/DDPReader.h"
#include "import/CueSheet.h"
#include "sheet/PQSheet.h"
#include "project/CDTextPacks.h"
#include "project/ProjectFile.h"

#include <iostream>

namespace vantrell::cli
{

namespace
{
void printDisc (const CDItem& project, std::ostream& out)
{
    // Genre and language show their numeric code followed by its name.
    const std::pair<const char*, juce::String> fields[] = {
        { "Title", project.discTitle },
        { "Performer", project.discPerformer },
        { "Songwriter", project.discSongwriter },
        { "Composer", project.discComposer },
        { "Arranger", project.discArranger },
        { "Message", project.discMessage },
        { "Identification", project.discIdentification },
        { "Genre", juce::String (project.genreCode) + " " + genreName (project.genreCode) },
        { "Language", juce::String (project.languageCode) + " " + languageName (project.languageCode) },
        { "MCN", project.mcn },
        { "Total length", project.endMarker->start.toString() },
    };

    for (auto& [name, value] : fields)
        out << (juce::String (name) + ":").paddedRight (' ', 16) << TerminalInteraction::visible (value) << "\n";

    // This line is printed only when the project has data rows.
    if (! project.dataRows.empty())
        out << "Data session:   gap " << project.audioLeadOutMarker->length.toString() << ", lead-in "
            << project.dataLeadInMarker->length.toString() << "\n";
}

void printRow (const IndexItem& row, std::ostream& out)
{
    auto column = [] (const juce::String& text, int width) { return text.paddedRight (' ', width); };

    // The column widths match the header that run prints: Track and Index 6, the three times 10,
    // file and ISRC 13.
    const auto cells = column (juce::String (row.track), 6) + column (juce::String (row.index), 6)
                       + column (row.start.toString(), 10) + column (row.length.toString(), 10)
                       + column (row.fileOffset.toString(), 10) + column (row.fileName, 13) + column (row.isrc, 13);

    const std::pair<const char*, juce::String> texts[] = {
        { "title", row.title },       { "performer", row.performer }, { "songwriter", row.songwriter },
        { "composer", row.composer }, { "arranger", row.arranger },   { "message", row.message },
    };

    juce::StringArray cdText;

    // Only CD-Text fields that are set appear, as name="value" pairs separated by spaces.
    for (auto& [name, value] : texts)
        if (value.isNotEmpty())
            cdText.add (juce::String (name) + "=\"" + value + "\"");

    // visible is applied to the whole line, CD-Text included.
    out << TerminalInteraction::visible (cells + cdText.joinIntoString (" ")) << "\n";
}

/** What the arguments ask for. */
struct InfoOptions
{
    bool json = false;
    // Every argument that is not an option goes here; parse requires exactly one.
    juce::StringArray folders;
    // A default File means that sheet was not asked for.
    juce::File cueFile, pqSheetFile;
};

/** Parses the arguments; returns what makes them unusable, or empty. */
juce::String parse (const juce::StringArray& args, InfoOptions& options)
{
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--json")
            options.json = true;
        else if (arg == "--cue" && i + 1 < args.size())
            options.cueFile = workingFolder.getChildFile (args[++i]);
        else if (arg == "--pq-sheet" && i + 1 < args.size())
            options.pqSheetFile = workingFolder.getChildFile (args[++i]);
        else if (arg.startsWith ("-"))
            return "unknown option or missing value: " + arg + ".";
        else
            options.folders.add (arg);
    }

    // No folder and two folders give the same message.
    return options.folders.size() == 1 ? juce::String() : juce::String ("give exactly one fileset folder.");
}

/** Writes the cue sheet over the fileset's audio image; false after a message. */
bool writeCueSheet (const CDItem& project, const juce::File& file, UserInteraction& ui)
{
    juce::Array<juce::File> images;

    // Pause rows are skipped, and each distinct source file of the other rows counts once.
    for (int i = 0; i < project.rowCount(); ++i)
        if (const auto& row = *project.getRow (i); ! row.isPause())
            images.addIfNotAlreadyThere (row.getSourceFile());

    // For a fileset whose audio spans two image files, the message ends with "this fileset has 2."
    if (images.size() != 1)
    {
        showError (ui, "A cue sheet over one image needs the audio in one image file; this fileset has "
                           + juce::String (images.size()) + ".");
        return false;
    }

    // Named from the cue sheet's folder, where tools that read it look for the image.
    const auto imageName = images[0].getRelativePathFrom (file.getParentDirectory());

    // The file is written as 8-bit text without a byte-order mark, and any existing file is
    // replaced.
    if (! file.replaceWithText (cueSheet::write (project, imageName), false, false, nullptr))
    {
        showError (ui, "Could not write " + file.getFullPathName() + ".");
        return false;
    }

    // This is only a note on stderr; the cue sheet still counts as written.
    if (! project.dataRows.empty())
        std::cerr << "vantrell info: the cue sheet holds the audio session only; the data session is left out.\n";

    return true;
}

int run (const juce::StringArray& args)
{
    InfoOptions options;

    if (const auto problem = parse (args, options); problem.isNotEmpty())
        return (std::cerr << "vantrell info: " << problem << "\nTry \"vantrell info --help\".\n", 2);

    // info never needs a Yes answer, so any question is answered No.
    TerminalInteraction ui (TerminalInteraction::answerQuestions (false));
    CDItem project;
    project.reset();

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.folders[0]);

    // The CD-Text reader's errors do not stop the reading; they still make the disc shown differ
    // from the one in the fileset.
    if (! DDPReader (project, ui).readDDP (nullptr, folder) || ui.errorCount() > 0)
        return 1;

    // The project is laid out once, before every output below.
    project.layoutProject();

    if (options.cueFile != juce::File() && ! writeCueSheet (project, options.cueFile, ui))
        return 1;

    // The PQ sheet is given the fileset folder and the folder's name.
    if (juce::String error; options.pqSheetFile != juce::File()
                            && ! pqSheet::write (project, { folder, folder.getFileName() }, options.pqSheetFile, error))
    {
        showError (ui, error);
        return 1;
    }

    // JSON output replaces the text table entirely, and each row carries its start because
    // RowStarts::include is passed.
    if (options.json)
    {
        std::cout << juce::JSON::toString (projectFile::toJSON (project, { projectFile::RowStarts::include, {} }))
                  << "\n";
        return 0;
    }

    printDisc (project, std::cout);
    // This header lines up with printRow's fixed column widths.
    std::cout << "\nTrack Index Start     Length    Offset    File         ISRC         CD-Text\n";

    for (int i = 0; i < project.rowCount(); ++i)
        printRow (*project.getRow (i), std::cout);

    // Data-session rows follow the audio rows in the same format.
    for (auto& row : project.dataRows)
        printRow (*row, std::cout);

    return 0;
}

const CliCommand command {
    "info", "show the disc data and every row of a DDP fileset",
    "Usage: vantrell info DIR [--json] [--cue FILE] [--pq-sheet FILE.pdf]\n"
    "\n"
    "Reads the DDP fileset in DIR and prints the disc data and every row: track, index, start,\n"
    "length, offset in its image file, ISRC and CD-Text (times as mm:ss:ff).\n"
    "\n"
    "  --json               print the disc in the project-file format, each row with its start (in frames)\n"
    "  --cue FILE           also write the disc as a cue sheet over the fileset's audio image\n"
    "  --pq-sheet FILE.pdf  also write the PQ sheet: disc data, every index point, MD5 of each file\n",
    run,
    [] (const juce::StringArray& args) {
        // The check runs parse on throwaway options, so it reports exactly what run would report.
        InfoOptions options;
        return parse (args, options);
    }
};

const CliCommand::Registration registration (command);
} // namespace

} // namespace vantrell::cli
