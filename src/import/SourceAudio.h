#pragma once

#include "project/CDItem.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>

namespace vantrell
{

/** An audio format the import accepts for a file name's extension, with the word its messages
    use for such a file ("wave", "aif", "flac"); no format for any other extension. */
struct AcceptedFormat
{
    std::unique_ptr<juce::AudioFormat> format;
    juce::String kind;

    static AcceptedFormat forFileName (const juce::String& fileName);
};

/**
    The audio file behind one row, opened and checked the way the import checks a file, for
    everyone who turns rows into audio from files they did not pick themselves (a project file,
    a fileset read back): only 44.1 kHz integer PCM with one or two channels in WAV, AIFF or
    FLAC, and the raw PCM of DDP image files (".DAT"). Anything else would be written at the
    wrong pitch or as noise.

    The library's readers fill silence in wherever a file holds less than its header claims, so
    the file is read through a stream that notices when it ran dry: a caller checks ranDry()
    after reading, and holds() reads the last frame of a range before anything is written.

    One thread at a time.
*/
class SourceAudio final
{
public:
    /** Opens the file; null with problem set when it is missing, not a regular file, not a
        format the import accepts, or not audio the disc can take. Every problem text starts
        with "Error opening file " and the file's name. */
    static std::unique_ptr<SourceAudio> open (const juce::File& file, juce::String& problem);

    juce::AudioFormatReader& getReader() noexcept { return *reader; }

    /** True once the file ended before a read of its samples was satisfied (known for WAV, AIFF
        and raw PCM; a FLAC file cut short is found by holds()). */
    bool ranDry() const noexcept;

    /** Checks that the sample frames from first on, numFrames of them, exist in the file: within
        the length its header gives and, read at the last of them, really there. Sets problem
        (naming the file) when not. */
    bool holds (juce::int64 first, juce::int64 numFrames, juce::String& problem);

    /** The error for a file found to end before endFrame while it was read. */
    juce::String endedEarly (juce::int64 endFrame) const;

    /** The sample frames a row takes from its file: its whole frames and carry, less what the
        row before it (with previousCarry) has taken already. */
    static juce::int64 rowShareFrames (const IndexItem& row, int previousCarry);

    /** The first row whose source does not hold what the row asks for, and why. */
    struct Problem
    {
        int row = -1; ///< 0-based row number (row 0 is the project's first row); -1: none
        juce::String text;
    };

    /** Checks the source of every row of the project that has a file, in disc order. */
    static Problem checkProjectSources (const CDItem& project);

    class TrackingStream;

private:
    static juce::String timeOf (juce::int64 sampleFrames);

    SourceAudio (std::unique_ptr<juce::AudioFormatReader>, TrackingStream&, const juce::File&, bool isFlac);

    std::unique_ptr<juce::AudioFormatReader> reader;
    TrackingStream* stream;
    const juce::File file;
    const juce::String fileName;
    const bool isFlac;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceAudio)
};

} // namespace vantrell
