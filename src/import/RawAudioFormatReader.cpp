/*
 * Presents any byte stream as 16-bit little-endian stereo at the CD rate. It converts the stream
 * block by block, through one reusable buffer, into the 32-bit integer channels that JUCE readers
 * fill. Bytes the stream cannot deliver become zeros.
 */
#include "import/RawAudioFormatReader.h"

#include "project/CDDuration.h"

namespace vantrell
{

RawAudioFormatReader::RawAudioFormatReader (juce::InputStream* sourceStream)
    : juce::AudioFormatReader (sourceStream, "Raw data file")
{
    sampleRate = cd::sampleRate;
    bitsPerSample = 16;
    numChannels = 2;
    usesFloatingPointData = false;

    const auto total = sourceStream != nullptr ? sourceStream->getTotalLength() : 0;
    // Only whole frames count: a 10-byte stream gives 2 frames, and an unknown (negative) length
    // gives 0.
    lengthInSamples = juce::jmax ((juce::int64) 0, total) / bytesPerFrame;
}

bool RawAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                        juce::int64 startSampleInFile, int numSamples)
{
    // This JUCE helper zeros any requested samples past lengthInSamples and shortens numSamples to
    // match, so the loop below never reads past the last whole frame.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, lengthInSamples);

    if (numSamples <= 0 || input == nullptr)
        return true;

    // Frames are 4 bytes, so sample 100 starts at byte 400.
    input->setPosition (startSampleInFile * bytesPerFrame);

    while (numSamples > 0)
    {
        const auto frames = juce::jmin (numSamples, framesPerBlock);
        const auto wanted = frames * bytesPerFrame;
        const auto got = juce::jmax (0, input->read (block.get(), wanted));

        // Zeroing the unread tail keeps leftovers of the previous block out of the output.
        if (got < wanted)
            juce::zeromem (block.get() + got, (size_t) (wanted - got));

        using Helper = ReadHelper<juce::AudioData::Int32, juce::AudioData::Int16, juce::AudioData::LittleEndian>;
        // The source is interleaved with 2 channels whatever numDestChannels is; for example, 3000
        // frames arrive as blocks of 1440, 1440 and 120.
        Helper::read (destChannels, startOffsetInDestBuffer, numDestChannels, block.get(), 2, frames);

        startOffsetInDestBuffer += frames;
        numSamples -= frames;
    }

    return true;
}

} // namespace vantrell
