#pragma once

#include "project/CDItem.h"

namespace vantrell
{

/**
    What a project file records of each audio file its rows play: enough to notice, when the
    project is opened again, that a file was replaced or cut since, which would otherwise be
    mastered as it is now (or padded with silence). Any thread, one project at a time.
*/
struct AudioSource
{
    juce::File file;
    juce::String format; ///< the reading format's name, such as "WAV file"
    int sampleRate = 0, channels = 0, bitsPerSample = 0;
    juce::int64 sampleFrames = 0;

    /** "WAV file, 44100 Hz, 16 bit, 2 channels, 220500 sample frames". */
    juce::String describe() const;

    bool operator== (const AudioSource& other) const;

    /** Reads the file's header with the project's formats; false when none of them reads it. */
    static bool read (const juce::File& file, juce::AudioFormatManager& formats, AudioSource& result);

    /** Every distinct audio file of the project's rows (not the data session's volumes), in
        disc order, each as it is now; a file that can't be read is left out. */
    static std::vector<AudioSource> readAll (CDItem& project);

    /** One line per file of the project's rows that is missing, or that no longer matches what
        was recorded of it: "PATH: not found", "PATH: not a readable audio file",
        "PATH: changed: now DESCRIPTION, was DESCRIPTION". Files not recorded are only checked
        to exist. */
    static juce::StringArray findMissingOrChanged (CDItem& project, const std::vector<AudioSource>& recorded);
};

} // namespace vantrell
