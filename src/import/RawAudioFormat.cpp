/*
 * Describes headerless 16-bit CD PCM to the JUCE format machinery and creates its reader and
 * writer. createWriterFor refuses anything but 16 bits and one or two channels before it takes any
 * stream.
 */
#include "import/RawAudioFormat.h"

#include "import/RawAudioFormatReader.h"
#include "import/RawAudioFormatWriter.h"

namespace vantrell
{

// One empty extension: the format claims files that have none.
RawAudioFormat::RawAudioFormat()
    : juce::AudioFormat (juce::String ("Raw data file"), juce::StringArray { juce::String() })
{
}

// Only the CD rate and depth are offered, so callers that choose from these lists get the CD rate
// at 16 bits.
juce::Array<int> RawAudioFormat::getPossibleSampleRates() { return { (int) cd::sampleRate }; }
juce::Array<int> RawAudioFormat::getPossibleBitDepths() { return { cdBitDepth }; }
bool RawAudioFormat::canDoStereo() { return true; }
bool RawAudioFormat::canDoMono() { return true; }
bool RawAudioFormat::isCompressed() { return false; }

juce::AudioFormatReader* RawAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool)
{
    // The open-failure flag is ignored because the reader never refuses a stream.
    return new RawAudioFormatReader (sourceStream);
}

juce::AudioFormatWriter* RawAudioFormat::createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                          unsigned int numberOfChannels, int bitsPerSample,
                                                          const juce::StringPairArray&, int)
{
    // The CD format knows one or two channels only.
    if (streamToWriteTo == nullptr || ! getPossibleBitDepths().contains (bitsPerSample) || numberOfChannels < 1
        || numberOfChannels > 2)
        return nullptr;

    return new RawAudioFormatWriter (streamToWriteTo, sampleRateToUse, numberOfChannels);
}

} // namespace vantrell
