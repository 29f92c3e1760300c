#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vantrell
{

/**
    JUCE's AIFF/AIFC format, refusing files whose marker or comment chunks are damaged. JUCE's
    reader trusts the counts in MARK and COMT chunks and the size of an INST chunk: a few bytes
    claiming tens of thousands of comments keep it busy for seconds, and a huge INST size makes
    it allocate that much. Such files are refused as unreadable before JUCE parses them.
*/
class CheckedAiffAudioFormat final : public juce::AiffAudioFormat
{
public:
    CheckedAiffAudioFormat() = default;

    /** JUCE's reader, or nullptr when the chunks are damaged or JUCE cannot read the file. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    /** False when a MARK or COMT chunk counts more entries than its size can hold, or a MARK,
        COMT or INST chunk reaches past the end of the stream. Reads chunk headers only and
        leaves the stream where it was. */
    static bool chunksAreSound (juce::InputStream& input);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckedAiffAudioFormat)
};

} // namespace vantrell
