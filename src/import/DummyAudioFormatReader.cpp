/*
 * Reports a fixed CD format and fills every requested channel with zeros, whatever position is
 * asked for.
 */
#include "import/DummyAudioFormatReader.h"

#include "project/CDDuration.h"

namespace vantrell
{

DummyAudioFormatReader::DummyAudioFormatReader (juce::InputStream* sourceStream)
    : juce::AudioFormatReader (sourceStream, "Dummy data file")
{
    sampleRate = cd::sampleRate;
    bitsPerSample = 16;
    numChannels = 2;
    usesFloatingPointData = false;
    // Length stays 0 until the user sets it.
    lengthInSamples = 0;
}

bool DummyAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                          juce::int64, int numSamples)
{
    // A null channel list or a count of zero or less writes nothing but still reports success.
    if (destChannels == nullptr || numSamples <= 0)
        return true;

    // The start position in the file is ignored because every position is silent, and null channel
    // slots are skipped.
    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            juce::zeromem (destChannels[c] + startOffsetInDestBuffer, (size_t) numSamples * sizeof (int));

    return true;
}

} // namespace vantrell
