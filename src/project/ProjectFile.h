#pragma once

#include "project/AudioSource.h"

namespace vantrell
{

/**
    The project file: JSON holding the fields of CDItem and IndexItem under their own names,
    described in docs/project-file.md and docs/project-file.schema.json. `rows` starts with
    row 0; lengths and offsets are frame counts; a relative `folder` is relative to the project
    file; `audioLeadOutGap` and `dataLeadInGap` are the lengths of the two gap markers;
    `sources` records each audio file's format and length. Any thread, one project at a time.
*/
namespace projectFile
{
/** Whether loading also opens every row's audio file and checks it as the writer will. */
enum class SourceCheck
{
    skip,
    everyRow
};

/** The version this program writes; files of a later version are refused. */
inline constexpr int formatVersion = 1;

enum class RowStarts
{
    omit,
    include ///< each row's derived `start`, which loading ignores
};

/** Whether the file records the format and length of each audio file as it is now. */
enum class SourceRecords
{
    include,
    omit ///< for comparing two states of a project without reading its audio files
};

struct WriteOptions
{
    RowStarts rowStarts = RowStarts::omit;

    /** When set, folders are written relative to this file's folder; else as full paths. */
    juce::File projectFile;

    SourceRecords sourceRecords = SourceRecords::include;
};

struct LoadOptions
{
    SourceCheck sources = SourceCheck::skip;

    /** When set, an audio file that is not where the project file says is looked for here by
        its name: the folder the user points at after moving the audio. */
    juce::File movedAudioFolder;
};

/** How loading ended. */
enum class LoadResult
{
    loaded,
    failed,
    audioMissingOrChanged ///< the file is sound, but audio files it names are missing or changed
};

/** Replaces the project with the file's content and runs the layout pass. Returns false
        with a message naming what is wrong when the file can't be read, is malformed, names
        audio files that are missing or changed since it was saved (each one listed on a line
        of its own), or (with SourceCheck::everyRow) names the first row whose source does not
        hold what the row asks for; the project is then left reset. */
bool load (const juce::File& file, CDItem& project, juce::String& error, SourceCheck sources = SourceCheck::skip);

/** load() that tells missing or changed audio apart from other failures and can look for moved
    audio files. */
LoadResult load (const juce::File& file, CDItem& project, juce::String& error, const LoadOptions& options);

/** The project in the file's format, with the current state of its audio files. */
juce::var toJSON (CDItem& project, const WriteOptions& options);

/** Writes the project to the file (replacing it only once the whole text is written), its
        folders relative to the file's folder. Returns false with a message when it can't. */
bool save (CDItem& project, const juce::File& file, juce::String& error);
} // namespace projectFile

} // namespace vantrell
