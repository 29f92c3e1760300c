#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vantrell
{

/**
    Reads a stream as 16-bit little-endian stereo PCM at 44.1 kHz. Its length is the stream's
    length in whole 4-byte frames; a trailing partial frame is never delivered, and whatever the
    stream fails to deliver reads as silence. It never fails.
*/
class RawAudioFormatReader final : public juce::AudioFormatReader
{
public:
    explicit RawAudioFormatReader (juce::InputStream* sourceStream);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    static constexpr int bytesPerFrame = 4;
    static constexpr int framesPerBlock = 1440;

    juce::HeapBlock<char> block { (size_t) (framesPerBlock * bytesPerFrame) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RawAudioFormatReader)
};

} // namespace vantrell
