#include "ddp/AudioProgramRenderer.h"

#include "import/Dither.h"
#include "import/SourceAudio.h"

#include <future>

namespace vantrell
{

namespace
{
constexpr int floatChunkFrames = 262144; // at most 1,048,576 sample frames are converted at once
constexpr int copyChunkFrames = 16384;   // small enough for the buffers to stay in the cache
constexpr int silenceChunkFrames = 65536;
} // namespace

AudioProgramRenderer::AudioProgramRenderer (CDItem& projectToRender, RowZero rowZeroToUse, Listener& listenerToUse)
    : project (projectToRender), rowZero (rowZeroToUse), listener (listenerToUse)
{
}

bool AudioProgramRenderer::writeTrack (juce::AudioFormatWriter& writer, int track, int& previousCarry)
{
    const auto numRows = project.rowCount();

    for (int i = rowZero == RowZero::rendered ? 0 : 1; i < numRows && ! failed(); ++i)
    {
        const auto& row = *project.getRow (i);

        if (row.track != track)
            continue;

        writeRow (writer, row, i == numRows - 1, previousCarry);
        previousCarry = row.carrySamples;

        if (listener.shouldStop())
            break;
    }

    return ! failed();
}

void AudioProgramRenderer::fail (const juce::String& text)
{
    if (! failed())
        error = text;
}

void AudioProgramRenderer::writeRow (juce::AudioFormatWriter& writer, const IndexItem& row, bool isLastRow,
                                     int previousCarry)
{
    const auto ownFrames = SourceAudio::rowShareFrames (row, previousCarry);

    if (row.isPause())
    {
        writeSilence (writer, ownFrames);
    }
    else
    {
        // A row left out would shift every later index point: the disc would be wrong.
        juce::String problem;
        auto source = SourceAudio::open (row.getSourceFile(), problem);

        if (source == nullptr)
        {
            fail (problem);
            return;
        }

        writeSilence (writer, (juce::int64) row.indexOffset * cd::samplesPerFrame);

        const auto firstFrame = (juce::int64) row.fileOffset.getTotalFrames() * cd::samplesPerFrame;
        const auto& reader = source->getReader();

        if (reader.numChannels == 2 && reader.bitsPerSample == 16 && ! reader.usesFloatingPointData)
            copyAudio (writer, *source, firstFrame, ownFrames);
        else
            convertAudio (writer, *source, firstFrame, ownFrames);
    }

    if (isLastRow && row.carrySamples >= 1 && row.carrySamples < cd::samplesPerFrame)
        writeSilence (writer, cd::samplesPerFrame - row.carrySamples);
}

/** 16-bit stereo goes across unchanged: the reader's integers carry the samples in their upper
    16 bits, which is all a 16-bit writer keeps. */
void AudioProgramRenderer::copyAudio (juce::AudioFormatWriter& writer, SourceAudio& source, juce::int64 position,
                                      juce::int64 numFrames)
{
    auto& reader = source.getReader();
    const auto chunk = (int) juce::jmin ((juce::int64) copyChunkFrames, numFrames);

    if (chunk <= 0)
        return;

    juce::HeapBlock<int> left ((size_t) chunk), right ((size_t) chunk);

    for (juce::int64 done = 0; done < numFrames && ! failed() && ! listener.shouldStop();)
    {
        const auto n = (int) juce::jmin ((juce::int64) chunk, numFrames - done);
        int* channels[] = { left.get(), right.get(), nullptr };

        if (! reader.read (channels, 2, position + done, n, false) || source.ranDry())
        {
            fail (source.endedEarly (position + done + n));
            return;
        }

        const int* input[] = { channels[0], channels[1], nullptr };

        if (! writer.write (input, n))
        {
            fail ("Error writing data.");
            return;
        }

        done += n;
        listener.sampleFramesWritten (n);
    }
}

/** Anything else passes through floats: mono fills both channels from the first one, and any
    depth but 16 bits is dithered down. Decoding the next chunk runs on another thread while
    this one is dithered and written, since either alone leaves a core idle. */
void AudioProgramRenderer::convertAudio (juce::AudioFormatWriter& writer, SourceAudio& source, juce::int64 position,
                                         juce::int64 numFrames)
{
    auto& reader = source.getReader();
    const auto chunk = (int) juce::jmin ((juce::int64) floatChunkFrames, numFrames);

    if (chunk <= 0)
        return;

    juce::AudioBuffer<float> buffers[2] { { 2, chunk }, { 2, chunk } };
    juce::HeapBlock<int> left ((size_t) chunk), right ((size_t) chunk);
    const auto stereo = reader.numChannels == 2;
    const auto needsDither = reader.bitsPerSample != 16 || reader.usesFloatingPointData;

    // Only one thread at a time uses the reader: the next read starts after the previous one
    // was collected.
    auto readChunk = [&reader, position, numFrames, chunk, stereo, &buffers] (int which, juce::int64 done) {
        const auto n = (int) juce::jmin ((juce::int64) chunk, numFrames - done);
        return reader.read (&buffers[which], 0, n, position + done, true, stereo);
    };

    auto pending = std::async (std::launch::async, readChunk, 0, (juce::int64) 0);

    for (juce::int64 done = 0, which = 0; done < numFrames; which ^= 1)
    {
        const auto n = (int) juce::jmin ((juce::int64) chunk, numFrames - done);

        if (! pending.get() || source.ranDry())
        {
            fail (source.endedEarly (position + done + n));
            return;
        }

        if (failed() || listener.shouldStop())
            return;

        if (done + n < numFrames)
            pending = std::async (std::launch::async, readChunk, (int) (which ^ 1), done + n);

        auto& buffer = buffers[which];

        if (needsDither)
            ditherTo16Bits (buffer, imageDitherSettings);

        // The library's float-to-integer conversion scales by 2^31 - 1, which puts large 16-bit
        // steps one below where they belong; convert exactly instead.
        toSixteenBitSteps (buffer.getReadPointer (0), left, n);
        toSixteenBitSteps (buffer.getReadPointer (1), right, n);
        const int* input[] = { left.get(), right.get(), nullptr };

        if (! writer.write (input, n))
        {
            fail ("Error writing data.");
            break;
        }

        done += n;
        listener.sampleFramesWritten (n);
    }

    // A read still running must end before the buffers go.
    if (pending.valid())
        pending.wait();
}

void AudioProgramRenderer::writeSilence (juce::AudioFormatWriter& writer, juce::int64 numFrames)
{
    static const std::vector<int> zeros ((size_t) silenceChunkFrames, 0);
    const int* input[] = { zeros.data(), zeros.data(), nullptr };

    for (juce::int64 done = 0; done < numFrames && ! failed();)
    {
        const auto n = (int) juce::jmin ((juce::int64) silenceChunkFrames, numFrames - done);

        if (! writer.write (input, n))
        {
            fail ("Error writing data.");
            return;
        }

        done += n;
        listener.sampleFramesWritten (n);
    }
}

} // namespace vantrell
