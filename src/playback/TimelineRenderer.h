#pragma once

#include "playback/MultipleAudioTransportSource.h"

namespace vantrell
{

/**
    Plays a timeline offline: prepares the transport as a device at the given rate and block
    size would, starts it from the beginning and pulls one block at a time until the end. The
    transport is released again when the renderer goes.

    Used on one thread (the one that renders) for its whole life; nothing else may use the
    transport meanwhile.
*/
class TimelineRenderer final
{
public:
    TimelineRenderer (MultipleAudioTransportSource& transport, double sampleRate, int blockSize);
    ~TimelineRenderer();

    /** Pulls the next block into getBlock(). Returns how many of its frames belong to the
        timeline (the last block may reach past the end), 0 once the end was rendered, or -1
        when the read-ahead did not deliver the block in time (the block is then unusable). */
    int renderNextBlock();

    /** The block of the last renderNextBlock: two channels, the block size long. */
    const juce::AudioBuffer<float>& getBlock() const noexcept { return block; }

    juce::int64 getTotalFrames() const noexcept { return totalFrames; }
    juce::int64 getFramesDone() const noexcept { return framesDone; }

private:
    MultipleAudioTransportSource& transport;
    juce::AudioBuffer<float> block;
    juce::int64 totalFrames = 0, framesDone = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimelineRenderer)
};

} // namespace vantrell
