/*
 * Provides an audio format that can only read: its readers produce stereo 16-bit silence at the CD
 * sample rate, and it offers no writer.
 */
#include "import/DummyAudioFormat.h"

#include "import/DummyAudioFormatReader.h"
#include "project/CDDuration.h"

namespace vantrell
{

// The format has one empty extension, so it matches no file by name.
DummyAudioFormat::DummyAudioFormat()
    : juce::AudioFormat (juce::String ("Dummy data file"), juce::StringArray { juce::String() })
{
}

juce::Array<int> DummyAudioFormat::getPossibleSampleRates() { return { (int) cd::sampleRate }; }
juce::Array<int> DummyAudioFormat::getPossibleBitDepths() { return { 16 }; }
bool DummyAudioFormat::canDoStereo() { return true; }
bool DummyAudioFormat::canDoMono() { return false; }
bool DummyAudioFormat::isCompressed() { return false; }

// The reader keeps the stream and starts with length 0; nothing is read from the stream.
juce::AudioFormatReader* DummyAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool)
{
    return new DummyAudioFormatReader (sourceStream);
}

juce::AudioFormatWriter* DummyAudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                            const juce::StringPairArray&, int)
{
    // Returning no writer means silence cannot be written through this format.
    return nullptr;
}

} // namespace vantrell
