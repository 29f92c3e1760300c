#pragma once

#include "project/CDDuration.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace vantrell
{

/**
    Headerless CD audio: 16-bit signed little-endian stereo (or mono) PCM at 44.1 kHz, frames
    one after the other, left before right. It writes the audio image of a DDP fileset and the
    burner's temporary audio, and it reads any stream, so it is registered last in every format
    manager: whatever no real format recognises (the image files of a fileset among them) is
    then read as raw PCM.

    Stateless; readers and writers belong to whichever thread uses them.
*/
class RawAudioFormat final : public juce::AudioFormat
{
public:
    RawAudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    /** Always succeeds: every stream can be read as raw PCM. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    /** A writer for 16 bits and one or two channels; nullptr (the stream not taken) otherwise. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                              unsigned int numberOfChannels, int bitsPerSample,
                                              const juce::StringPairArray& metadataValues,
                                              int qualityOptionIndex) override;

    using juce::AudioFormat::createWriterFor;

    static constexpr int cdBitDepth = 16;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RawAudioFormat)
};

} // namespace vantrell
