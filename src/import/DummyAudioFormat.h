#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vantrell
{

/**
    A source of silence in the CD format (44.1 kHz, 16 bits, stereo): the playback timeline
    plays pauses and the silence before a row's audio through its readers. It is registered in
    no format manager; a user makes one on the spot and sets the reader's lengthInSamples.

    Stateless; its readers belong to whichever thread reads them (the read-ahead thread while
    playing).
*/
class DummyAudioFormat final : public juce::AudioFormat
{
public:
    DummyAudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    /** Always a silent reader of length 0; the stream (which may be null) is never read. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    /** Silence cannot be written: always nullptr. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                              unsigned int numberOfChannels, int bitsPerSample,
                                              const juce::StringPairArray& metadataValues,
                                              int qualityOptionIndex) override;

    using juce::AudioFormat::createWriterFor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DummyAudioFormat)
};

} // namespace vantrell
