/*
 * Reads and writes a CD project as one JSON object, with disc fields at the top level and lists of
 * audio rows, data rows and recorded audio sources. Loading reads the bytes under a size limit,
 * refuses text that is not UTF-8 or is nested too deeply, parses it, and lets Reader fill the
 * project field by field, stopping at the first problem and naming its path. It may then point
 * rows at moved audio, runs the layout pass, compares the recorded sources with the files now on
 * disk and, if asked, checks every row's audio; any failure leaves the project reset. Writing
 * builds the same object from the shared key tables and replaces the target through a temporary
 * file.
 */
#include "project/ProjectFile.h"

#include "core/NestingDepth.h"
#include "core/RegularFile.h"
#include "import/SourceAudio.h"

#include <cstring>

namespace vantrell::projectFile
{

namespace
{
// 99 tracks of 99 rows with every text at its longest stay far below this.
constexpr juce::int64 maxProjectFileBytes = 64 << 20;

// Times are bounded by what the PQ descriptor can describe ("mm:ss:ff"), which also keeps every
// sum of them within an int.
constexpr int maxDiscFrames = 100 * cd::framesPerMinute - 1;

// These key tables are shared by reading and writing. discString and rowString find a field by the
// key's position in its table, so each string table must keep the order of its template's field
// list, and they may only be called with keys from that table.
const juce::StringArray discStringKeys { "discTitle",    "discPerformer", "discSongwriter",     "discComposer",
                                         "discArranger", "discMessage",   "discIdentification", "mcn" };
const juce::StringArray discNumberKeys { "genreCode", "languageCode", "audioLeadOutGap", "dataLeadInGap" };
// rowToJSON pairs these keys with its numbers array by position, so this order must match that
// array.
const juce::StringArray rowNumberKeys { "track", "index", "indexOffset", "length", "carrySamples", "fileOffset" };
const juce::StringArray rowStringKeys { "folder",   "fileName", "title",   "performer", "songwriter",
                                        "composer", "arranger", "message", "isrc" };
// Only sampleFrames may go beyond the range of an int; readSources caps the other three at int's
// maximum.
const juce::StringArray sourceNumberKeys { "sampleRate", "channels", "bitsPerSample", "sampleFrames" };

// Gives the folder as it is written to the file: relative to the project file's folder when a
// project file is given, else unchanged; an empty folder stays empty. For example, /music/album
// with project /music/p.json gives album.
juce::String folderFor (const juce::String& folder, const juce::File& projectFile)
{
    if (folder.isEmpty() || projectFile == juce::File())
        return folder;

    return juce::File (folder).getRelativePathFrom (projectFile.getParentDirectory());
}

// Templates so that reading (mutable) and writing (const) share one table of fields.
template <typename Project>
auto* discString (Project& p, const juce::String& key)
{
    // The order must match discStringKeys, because the lookup indexes this list by the key's
    // position there.
    decltype (&p.discTitle) fields[] = { &p.discTitle,    &p.discPerformer, &p.discSongwriter,     &p.discComposer,
                                         &p.discArranger, &p.discMessage,   &p.discIdentification, &p.mcn };
    return fields[discStringKeys.indexOf (key)];
}

template <typename Row>
auto* rowString (Row& r, const juce::String& key)
{
    // The order must match rowStringKeys entry for entry, starting with folder.
    decltype (&r.folder) fields[] = { &r.folder,   &r.fileName, &r.title,   &r.performer, &r.songwriter,
                                      &r.composer, &r.arranger, &r.message, &r.isrc };
    return fields[rowStringKeys.indexOf (key)];
}

/** Reads one object's fields, stopping at the first problem, which it names by its path. */
class Reader final
{
public:
    // Relative row and source folders are resolved against the folder of this file.
    explicit Reader (juce::File projectFileToUse) : projectFile (std::move (projectFileToUse)) {}

    // Fills project from root, which must be a JSON object whose keys may come in any order. Each
    // known key is read and range-checked as it is met, so the first bad field in iteration order
    // is the one reported. rows must be present, and after all fields the summed lengths are
    // checked against maxDiscFrames.
    bool readDisc (const juce::var& root, CDItem& project)
    {
        auto* object = root.getDynamicObject();

        if (object == nullptr || root.isArray())
            return problem ("the file must hold one JSON object");

        for (auto& property : object->getProperties())
        {
            const auto key = property.name.toString();
            const auto& value = property.value;

            if (discStringKeys.contains (key))
            {
                if (! readString (key, value, *discString (project, key)))
                    return false;
            }
            else if (discNumberKeys.contains (key))
            {
                int number = 0;

                // Only audioLeadOutGap and dataLeadInGap end in Gap. They are times and so are
                // capped at maxDiscFrames, while the genre and language codes are capped only by
                // int.
                const auto isTime = key.endsWith ("Gap");

                if (! readNumber (key, value, 0, isTime ? maxDiscFrames : std::numeric_limits<int>::max(), number))
                    return false;

                if (key == "genreCode")
                    project.genreCode = number;
                else if (key == "languageCode")
                    project.languageCode = number;
                else if (key == "audioLeadOutGap")
                    project.audioLeadOutMarker->length = CDDuration (number);
                else
                    project.dataLeadInMarker->length = CDDuration (number);
            }
            else if (key == "rows" || key == "dataRows")
            {
                // rows fills row 0 and the audio rows; dataRows fills the data rows.
                if (! readRows (key, value, project, key == "rows"))
                    return false;
            }
            else if (key == "formatVersion")
            {
                int version = 0;

                // Versions start at 1. One at or below formatVersion is accepted and has no
                // further effect on reading.
                if (! readNumber (key, value, 1, std::numeric_limits<int>::max(), version))
                    return false;

                if (version > formatVersion)
                    return problem ("it was written by a later version of the program (format version "
                                    + juce::String (version) + ", this one reads up to " + juce::String (formatVersion)
                                    + ")");
            }
            else if (key == "sources")
            {
                if (! readSources (value))
                    return false;
            }
            else
            {
                // Unknown keys are refused rather than skipped, so a misspelt key is reported
                // instead of being lost.
                return problem ("unknown field \"" + key + "\"");
            }
        }

        // This is checked after the loop: an empty list is already refused inside readRows, but an
        // absent key never reaches readRows.
        if (! object->hasProperty ("rows"))
            return problem ("\"rows\" is missing; it needs at least row 0");

        // Each value was capped on its own, but many of them together can still pass the limit.
        // For example, two rows of maxDiscFrames each sum to twice the limit and are refused here.
        if (discFrames (project) > maxDiscFrames)
            return problem ("the rows and gaps add up to more than " + CDDuration (maxDiscFrames).toString()
                            + ", the longest time a disc can describe");

        return true;
    }

    // problem() sets this to the first failure, and load() wraps it in a sentence.
    juce::String error;
    // The sources as the file records them. load() compares them with the audio files after
    // layout.
    std::vector<AudioSource> sources;

    /** Points every row (audio or data) and recorded source whose file is not where the project file says at
        the file of the same name in folder, where there is one. */
    void lookForMovedAudio (CDItem& project, const juce::File& folder)
    {
        // A file that exists is kept. Otherwise the result is the file of the same name in folder,
        // which may itself not exist.
        const auto moved = [&folder] (const juce::File& file) {
            return file.exists() ? file : folder.getChildFile (file.getFileName());
        };

        const auto relocate = [&moved] (IndexItem& row) {
            // Pause rows are left alone, and a row is moved only when the candidate is an existing
            // file. Only the folder changes; the file name stays.
            if (const auto file = moved (row.getSourceFile()); ! row.isPause() && file.existsAsFile())
                row.folder = file.getParentDirectory().getFullPathName();
        };

        for (int i = 0; i < project.rowCount(); ++i)
            relocate (*project.getRow (i));

        for (auto& row : project.dataRows)
            relocate (*row);

        // Sources are moved too, so the later comparison with the recorded sources looks at the
        // same files as the rows.
        for (auto& source : sources)
            if (const auto file = moved (source.file); file.existsAsFile())
                source.file = file;
    }

private:
    // Sums, in 64 bits, each audio and data row's length plus its index offset, plus both gaps.
    // Each term is at most maxDiscFrames, so a sum larger than an int can hold is still exact.
    static juce::int64 discFrames (const CDItem& project)
    {
        auto total = (juce::int64) project.audioLeadOutMarker->length.getTotalFrames()
                     + project.dataLeadInMarker->length.getTotalFrames();

        for (int i = 0; i < project.rowCount(); ++i)
            total += project.getRow (i)->length.getTotalFrames() + project.getRow (i)->indexOffset;

        for (auto& row : project.dataRows)
            total += row->length.getTotalFrames() + row->indexOffset;

        return total;
    }

    // Records text as the error and returns false, so each caller can return its result at once.
    bool problem (const juce::String& text)
    {
        error = text;
        return false;
    }

    bool readString (const juce::String& path, const juce::var& value, juce::String& target)
    {
        if (! value.isString())
            return problem ("\"" + path + "\" must be a text");

        target = value.toString();
        return true;
    }

    bool readNumber (const juce::String& path, const juce::var& value, juce::int64 minimum, juce::int64 maximum,
                     juce::int64& target)
    {
        // Only integer vars pass. A number written with a fraction part, or a number given as
        // text, is refused.
        if (! (value.isInt() || value.isInt64()))
            return problem ("\"" + path + "\" must be a whole number");

        const auto number = (juce::int64) value;

        // Both bounds are inclusive, and the message names both bounds and the value that was
        // refused.
        if (number < minimum || number > maximum)
            return problem ("\"" + path + "\" must lie between " + juce::String (minimum) + " and "
                            + juce::String (maximum) + ", not " + juce::String (number));

        target = number;
        return true;
    }

    // The int form checks through the 64-bit one, so a value beyond int's range is refused before
    // the cast can wrap it.
    bool readNumber (const juce::String& path, const juce::var& value, int minimum, int maximum, int& target)
    {
        juce::int64 number = 0;

        if (! readNumber (path, value, (juce::int64) minimum, (juce::int64) maximum, number))
            return false;

        target = (int) number;
        return true;
    }

    // Empty and absolute folders are kept. A relative one becomes a full path under the project
    // file's folder; for example, audio with project /p/x.json gives /p/audio.
    juce::String resolveFolder (const juce::String& folder) const
    {
        if (folder.isEmpty() || juce::File::isAbsolutePath (folder))
            return folder;

        return projectFile.getParentDirectory().getChildFile (folder).getFullPathName();
    }

    bool readSources (const juce::var& value)
    {
        // Each entry must be an object with at least a fileName. folder is optional and is
        // resolved like a row's folder.
        auto* array = value.getArray();

        if (array == nullptr)
            return problem ("\"sources\" must be a list of audio files");

        for (int i = 0; i < array->size(); ++i)
        {
            const auto path = "sources[" + juce::String (i) + "]";
            const auto& item = array->getReference (i);
            auto* object = item.getDynamicObject();

            if (object == nullptr || item.isArray())
                return problem ("\"" + path + "\" must be an object");

            juce::String folder, fileName;
            AudioSource source;

            for (auto& property : object->getProperties())
            {
                const auto key = property.name.toString();
                const auto fieldPath = path + "." + key;
                juce::int64 number = 0;

                if (key == "folder" || key == "fileName" || key == "format")
                {
                    if (! readString (fieldPath, property.value,
                                      key == "folder"     ? folder
                                      : key == "fileName" ? fileName
                                                          : source.format))
                        return false;
                }
                else if (sourceNumberKeys.contains (key))
                {
                    // Numbers are read as 64 bits so sampleFrames keeps its full range; the other
                    // three fields are then checked against int's maximum by hand.
                    if (! readNumber (fieldPath, property.value, 0, std::numeric_limits<juce::int64>::max(), number))
                        return false;

                    if (key == "sampleFrames")
                        source.sampleFrames = number;
                    else if (number > std::numeric_limits<int>::max())
                        return problem ("\"" + fieldPath + "\" must lie between 0 and "
                                        + juce::String (std::numeric_limits<int>::max()) + ", not "
                                        + juce::String (number));
                    else
                        (key == "sampleRate" ? source.sampleRate
                         : key == "channels" ? source.channels
                                             : source.bitsPerSample) = (int) number;
                }
                else
                {
                    return problem ("unknown field \"" + fieldPath + "\"");
                }
            }

            // This is checked after the fields, since the keys may come in any order.
            if (fileName.isEmpty())
                return problem ("\"" + path + ".fileName\" is missing");

            source.file = juce::File (resolveFolder (folder)).getChildFile (fileName);
            sources.push_back (source);
        }

        return true;
    }

    // For rows, entry 0 replaces project.firstRow and the rest are appended after it; for
    // dataRows, every entry becomes a data row. Each entry is read into a fresh IndexItem, so
    // fields the file omits keep their defaults.
    bool readRows (const juce::String& key, const juce::var& value, CDItem& project, bool audio)
    {
        auto* array = value.getArray();

        if (array == nullptr)
            return problem ("\"" + key + "\" must be a list of rows");

        // An empty dataRows list is allowed; only the audio list needs row 0.
        if (audio && array->isEmpty())
            return problem ("\"rows\" needs at least row 0");

        for (int i = 0; i < array->size(); ++i)
        {
            IndexItem row;

            if (! readRow (key + "[" + juce::String (i) + "]", array->getReference (i), row))
                return false;

            if (! audio)
                project.dataRows.push_back (makeRow (row));
            else if (i == 0)
                *project.firstRow = row;
            else
                project.rows.push_back (makeRow (row));
        }

        return true;
    }

    // start is accepted and skipped; any other unknown key is an error. folder is resolved only
    // after all fields, since its key may come before or after the others.
    bool readRow (const juce::String& path, const juce::var& value, IndexItem& row)
    {
        auto* object = value.getDynamicObject();

        if (object == nullptr || value.isArray())
            return problem ("\"" + path + "\" must be an object");

        for (auto& property : object->getProperties())
        {
            const auto key = property.name.toString();
            const auto fieldPath = path + "." + key;

            if (rowStringKeys.contains (key))
            {
                if (! readString (fieldPath, property.value, *rowString (row, key)))
                    return false;
            }
            else if (rowNumberKeys.contains (key))
            {
                const auto isCarry = key == "carrySamples";
                int number = 0;

                // carrySamples is a remainder smaller than one frame, so it is at most
                // samplesPerFrame - 1. length and indexOffset are times capped at maxDiscFrames.
                // track, index and fileOffset are capped only by int.
                const auto maximum = isCarry                                   ? cd::samplesPerFrame - 1
                                     : key == "length" || key == "indexOffset" ? maxDiscFrames
                                                                               : std::numeric_limits<int>::max();

                if (! readNumber (fieldPath, property.value, 0, maximum, number))
                    return false;

                if (key == "track")
                    row.track = number;
                else if (key == "index")
                    row.index = number;
                else if (key == "indexOffset")
                    row.indexOffset = number;
                else if (key == "length")
                    row.length = CDDuration (number);
                else if (isCarry)
                    row.carrySamples = number;
                else
                    row.fileOffset = CDDuration (number);
            }
            else if (key != "start") // written by "info --json"; derived, so it is not read
            {
                return problem ("unknown field \"" + fieldPath + "\"");
            }
        }

        row.folder = resolveFolder (row.folder);

        return true;
    }

    const juce::File projectFile;
};

/** An empty text, or the end of the sentence that says why the file can't be read. */
juce::String readProjectBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    using Result = regularFile::ReadResult;

    // Each listed result returns its own sentence; unreadable, and any result not listed, ends
    // with the generic one below.
    switch (regularFile::read (file, maxProjectFileBytes, bytes))
    {
        case Result::ok: return {};
        case Result::missing: return " does not exist.";
        case Result::notRegular: return " is not a regular file.";
        case Result::tooLarge: return " is larger than a project can be.";
        case Result::unreadable: break;
    }

    return " can't be read.";
}

// Writes the numbers in rowNumberKeys order, then the derived start only when asked, then the
// strings.
juce::var rowToJSON (const IndexItem& row, const WriteOptions& options)
{
    auto* object = new juce::DynamicObject();
    const int numbers[] = { row.track,        row.index,
                            row.indexOffset,  row.length.getTotalFrames(),
                            row.carrySamples, row.fileOffset.getTotalFrames() };

    for (int i = 0; i < rowNumberKeys.size(); ++i)
        object->setProperty (rowNumberKeys[i], numbers[i]);

    if (options.rowStarts == RowStarts::include)
        object->setProperty ("start", row.start.getTotalFrames());

    for (auto& key : rowStringKeys)
        object->setProperty (key, *rowString (row, key));

    // This replaces the raw folder written by the string loop with the form relative to
    // options.projectFile.
    object->setProperty ("folder", folderFor (row.folder, options.projectFile));
    return juce::var (object);
}

// Splits the source file into folder and name, the two fields readSources reads back.
juce::var sourceToJSON (const AudioSource& source, const WriteOptions& options)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("folder", folderFor (source.file.getParentDirectory().getFullPathName(), options.projectFile));
    object->setProperty ("fileName", source.file.getFileName());
    object->setProperty ("format", source.format);
    object->setProperty ("sampleRate", source.sampleRate);
    object->setProperty ("channels", source.channels);
    object->setProperty ("bitsPerSample", source.bitsPerSample);
    object->setProperty ("sampleFrames", source.sampleFrames);

    return juce::var (object);
}
} // namespace

// The bool form uses no moved-audio folder, and both kinds of failure become false.
bool load (const juce::File& file, CDItem& project, juce::String& error, SourceCheck sources)
{
    return load (file, project, error, LoadOptions { sources, {} }) == LoadResult::loaded;
}

LoadResult load (const juce::File& file, CDItem& project, juce::String& error, const LoadOptions& options)
{
    // Resetting first means even the early returns below leave an empty project.
    project.reset();
    juce::MemoryBlock bytes;

    if (const auto problem = readProjectBytes (file, bytes); problem.isNotEmpty())
    {
        error = "The project file " + file.getFullPathName() + problem;
        return LoadResult::failed;
    }

    // The library's strings and parser step through UTF-8 by its lead bytes: text that is not
    // valid UTF-8 would lead them past the end.
    const auto isText =
        std::memchr (bytes.getData(), 0, bytes.getSize()) == nullptr
        && juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    // The bytes are converted only after the check passes. Otherwise text stays empty and is never
    // parsed.
    const auto text = isText ? bytes.toString() : juce::String();
    juce::var root;
    // The checks run in order: encoding, then nesting depth, then the parser. Each one's message
    // follows "is not valid JSON:" in the error.
    const auto parsed = ! isText                            ? juce::Result::fail ("it is not UTF-8 text")
                        : ! nestingDepth::jsonWithin (text) ? juce::Result::fail ("it is nested too deeply")
                                                            : juce::JSON::parse (text, root);

    if (parsed.failed())
    {
        error = "The project file " + file.getFullPathName() + " is not valid JSON: " + parsed.getErrorMessage();
        return LoadResult::failed;
    }

    Reader reader (file);

    // readDisc may stop part-way, so the project is reset again to drop the fields it had already
    // filled.
    if (! reader.readDisc (root, project))
    {
        project.reset();
        error = "The project file " + file.getFullPathName() + " is malformed: " + reader.error + ".";
        return LoadResult::failed;
    }

    // Relocation must come before layout and the source comparison, so both see the moved files.
    if (options.movedAudioFolder != juce::File())
        reader.lookForMovedAudio (project, options.movedAudioFolder);

    project.layoutProject();

    // Every missing or changed file is listed, one per line, and the failure gets its own
    // LoadResult.
    if (const auto problems = AudioSource::findMissingOrChanged (project, reader.sources); ! problems.isEmpty())
    {
        project.reset();
        error = "The project file " + file.getFullPathName() + " names audio files that are missing or changed:\n"
                + problems.joinIntoString ("\n");
        return LoadResult::audioMissingOrChanged;
    }

    // With SourceCheck::skip, a default-constructed Problem is tested instead. A row of 0 or more
    // names the first row whose audio fails the check.
    if (const auto source = options.sources == SourceCheck::everyRow ? SourceAudio::checkProjectSources (project)
                                                                     : SourceAudio::Problem();
        source.row >= 0)
    {
        project.reset();
        error = "The project file " + file.getFullPathName() + " can't be used: rows[" + juce::String (source.row)
                + "]: " + source.text;
        return LoadResult::failed;
    }

    return LoadResult::loaded;
}

// Writes formatVersion first, then the disc fields, both gaps as frame counts, every audio row
// from row 0, and the data rows. Unless the options say omit, it also adds a fresh reading of
// every audio source.
juce::var toJSON (CDItem& project, const WriteOptions& options)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("formatVersion", formatVersion);

    for (auto& key : discStringKeys)
        object->setProperty (key, *discString (project, key));

    object->setProperty ("genreCode", project.genreCode);
    object->setProperty ("languageCode", project.languageCode);
    object->setProperty ("audioLeadOutGap", project.audioLeadOutMarker->length.getTotalFrames());
    object->setProperty ("dataLeadInGap", project.dataLeadInMarker->length.getTotalFrames());

    juce::Array<juce::var> rows, dataRows, sources;

    for (int i = 0; i < project.rowCount(); ++i)
        rows.add (rowToJSON (*project.getRow (i), options));

    for (auto& row : project.dataRows)
        dataRows.add (rowToJSON (*row, options));

    // The sources are read from the audio files now, so they record their current state. With
    // omit, no audio file is read and the key is left out.
    if (options.sourceRecords == SourceRecords::include)
        for (auto& source : AudioSource::readAll (project))
            sources.add (sourceToJSON (source, options));

    object->setProperty ("rows", rows);
    object->setProperty ("dataRows", dataRows);
    if (options.sourceRecords == SourceRecords::include)
        object->setProperty ("sources", sources);

    return juce::var (object);
}

bool save (CDItem& project, const juce::File& file, juce::String& error)
{
    // Row starts are left out because loading ignores them. Folders become relative to file,
    // sources are included by default, and a newline ends the text.
    const auto text = juce::JSON::toString (toJSON (project, { RowStarts::omit, file })) + "\n";
    // The temporary file sits beside the target and replaces it only after the whole text is
    // written, so a failed write leaves the old file as it was.
    juce::TemporaryFile temporary (file);

    if (! temporary.getFile().replaceWithText (text, false, false, "\n")
        || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "Could not write the project file " + file.getFullPathName() + ".";
        return false;
    }

    return true;
}

} // namespace vantrell::projectFile
