#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vantrell
{

/** Delivers zeros on every channel asked for; its user sets lengthInSamples after creation. */
class DummyAudioFormatReader final : public juce::AudioFormatReader
{
public:
    explicit DummyAudioFormatReader (juce::InputStream* sourceStream);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DummyAudioFormatReader)
};

} // namespace vantrell
