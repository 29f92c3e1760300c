/*
 * Collects the distinct audio files of a project's rows in disc order and reads each one's header,
 * through the project's formats, into a record. Later it compares fresh readings of the files
 * against stored records and reports missing, unreadable or changed ones. readAll keeps a record
 * only when some format reads the file, so the recorded list holds only files that were readable
 * when it was made.
 */
#include "project/AudioSource.h"

namespace vantrell
{

namespace
{
/** The distinct source files of the rows, in disc order; data rows only when asked. */
juce::Array<juce::File> sourceFiles (const CDItem& project, bool withDataRows)
{
    juce::Array<juce::File> files;

    // getRow(0) is row 0, so the first row counts too, and pause rows have no file.
    // addIfNotAlreadyThere keeps the first occurrence, so a file reused later keeps its first
    // position.
    for (int i = 0; i < project.rowCount(); ++i)
        if (const auto& row = *project.getRow (i); ! row.isPause())
            files.addIfNotAlreadyThere (row.getSourceFile());

    if (withDataRows)
        for (auto& row : project.dataRows)
            if (! row->isPause())
                files.addIfNotAlreadyThere (row->getSourceFile());

    return files;
}
} // namespace

juce::String AudioSource::describe() const
{
    return format + ", " + juce::String (sampleRate) + " Hz, " + juce::String (bitsPerSample) + " bit, "
           + juce::String (channels) + (channels == 1 ? " channel, " : " channels, ") + juce::String (sampleFrames)
           + " sample frames";
}

bool AudioSource::operator== (const AudioSource& other) const
{
    // All six fields must match. sampleRate is the rate that read rounded to an integer, so only
    // whole-hertz differences show.
    return file == other.file && format == other.format && sampleRate == other.sampleRate && channels == other.channels
           && bitsPerSample == other.bitsPerSample && sampleFrames == other.sampleFrames;
}

bool AudioSource::read (const juce::File& file, juce::AudioFormatManager& formats, AudioSource& result)
{
    // Through a stream, as the writer opens it, so that every format is asked in turn.
    auto stream = file.existsAsFile() ? file.createInputStream() : nullptr;

    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));

    if (reader == nullptr)
        return false;

    result = { file,
               reader->getFormatName(),
               juce::roundToInt (reader->sampleRate),
               (int) reader->numChannels,
               (int) reader->bitsPerSample,
               reader->lengthInSamples };
    return true;
}

std::vector<AudioSource> AudioSource::readAll (CDItem& project)
{
    std::vector<AudioSource> sources;

    for (auto& file : sourceFiles (project, false))
        if (AudioSource source; read (file, project.readerFormats, source))
            sources.push_back (source);

    return sources;
}

juce::StringArray AudioSource::findMissingOrChanged (CDItem& project, const std::vector<AudioSource>& recorded)
{
    juce::StringArray problems;

    for (auto& file : sourceFiles (project, true))
    {
        const auto path = file.getFullPathName();

        if (! file.existsAsFile())
        {
            problems.add (path + ": not found");
            continue;
        }

        // Files with no record, such as data-row files or files added since, are only checked to
        // exist.
        const auto known = std::find_if (recorded.begin(), recorded.end(),
                                         [&file] (const AudioSource& source) { return source.file == file; });

        if (known == recorded.end())
            continue;

        // A recorded file that no format reads now is reported, not compared.
        if (AudioSource now; ! read (file, project.readerFormats, now))
            problems.add (path + ": not a readable audio file");
        else if (! (now == *known))
            problems.add (path + ": changed: now " + now.describe() + ", was " + known->describe());
    }

    return problems;
}

} // namespace vantrell
