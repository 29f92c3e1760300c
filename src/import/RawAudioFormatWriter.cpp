#include "import/RawAudioFormatWriter.h"

namespace vantrell
{

RawAudioFormatWriter::RawAudioFormatWriter (juce::OutputStream* destStream, double rate, unsigned int channels)
    : juce::AudioFormatWriter (destStream, "Raw data file", rate, channels, 16)
{
}

bool RawAudioFormatWriter::write (const int** samplesToWrite, int numSamples)
{
    if (failed)
        return false;

    if (numSamples <= 0)
        return true;

    const auto channels = (int) numChannels;
    const auto bytes = (juce::int64) numSamples * channels * 2;

    if (bytesWritten + bytes >= maxTotalBytes || output == nullptr)
    {
        failed = true;
        return false;
    }

    if (scratchSize < (size_t) bytes)
    {
        scratch.malloc ((size_t) bytes);
        scratchSize = (size_t) bytes;
    }

    // Channel pointers come as a null-terminated list: a stereo writer handed a mono buffer
    // writes the first channel on both sides; with no channel at all it writes silence.
    const int* source[2] = { samplesToWrite != nullptr ? samplesToWrite[0] : nullptr, nullptr };

    if (channels > 1)
        source[1] = source[0] != nullptr && samplesToWrite[1] != nullptr ? samplesToWrite[1] : source[0];

    auto* out = reinterpret_cast<uint8_t*> (scratch.get());

    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            const auto value = (uint16_t) (source[c] != nullptr ? (int16_t) (source[c][i] >> 16) : 0);
            *out++ = (uint8_t) (value & 0xff);
            *out++ = (uint8_t) (value >> 8);
        }
    }

    if (! output->write (scratch.get(), (size_t) bytes))
    {
        failed = true;
        return false;
    }

    bytesWritten += bytes;
    return true;
}

} // namespace vantrell
