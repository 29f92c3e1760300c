/*
 * Drives the transport offline. The constructor prepares it as a device would, rewinds it to 0 and
 * starts it, and fixes the total length. Each renderNextBlock then waits for the read-ahead and
 * pulls one block, counting frames against that total, until it reaches the end.
 */
#include "playback/TimelineRenderer.h"

namespace vantrell
{

namespace
{
// Generous: the read-ahead thread only falls this far behind when the disk stalls.
constexpr int readAheadTimeoutMs = 30000;
} // namespace

TimelineRenderer::TimelineRenderer (MultipleAudioTransportSource& t, double sampleRate, int blockSize)
    : transport (t), block (2, blockSize)
{
    transport.prepareToPlay (blockSize, sampleRate);
    transport.setNextReadPosition (0);
    transport.startPlayback();
    totalFrames = transport.getTotalLength();
}

TimelineRenderer::~TimelineRenderer() { transport.releaseResources(); }

int TimelineRenderer::renderNextBlock()
{
    if (framesDone >= totalFrames)
        return 0;

    const auto numSamples = block.getNumSamples();

    // On a timeout it returns before pulling, so a block is never rendered from a read-ahead that
    // has not caught up.
    if (! transport.waitForNextBlock (numSamples, readAheadTimeoutMs))
        return -1;

    transport.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, numSamples));

    // Only the timeline's own frames count. With 1000 frames left and a 4096-sample block, this
    // returns 1000 and framesDone reaches totalFrames, so the next call returns 0.
    const auto frames = (int) juce::jmin ((juce::int64) numSamples, totalFrames - framesDone);
    framesDone += frames;
    return frames;
}

} // namespace vantrell
