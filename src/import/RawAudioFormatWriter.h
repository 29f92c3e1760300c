#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vantrell
{

/**
    Writes 16-bit little-endian PCM without a header, one or two channels (the format makes
    no writer for more). It stops for good
    once a write has failed or the output would reach 4 GiB less 1 MiB, the largest image a
    DDP fileset may carry, so a failure can never leave a silently truncated image behind.
*/
class RawAudioFormatWriter final : public juce::AudioFormatWriter
{
public:
    /** channels is 1 or 2. */
    RawAudioFormatWriter (juce::OutputStream* destStream, double rate, unsigned int channels);

    /** Takes the upper 16 bits of every 32-bit sample. A stereo writer given no second
        channel writes the first one twice. */
    bool write (const int** samplesToWrite, int numSamples) override;

    static constexpr juce::int64 maxTotalBytes = 4293918720; // 4 GiB - 1 MiB

private:
    juce::HeapBlock<char> scratch;
    size_t scratchSize = 0;
    juce::int64 bytesWritten = 0;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RawAudioFormatWriter)
};

} // namespace vantrell
