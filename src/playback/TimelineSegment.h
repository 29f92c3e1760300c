#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vantrell
{

/**
    One stretch of the playback timeline: a range of one source's samples. Made by the loader on
    the message thread and owned by the transport from addSegment on.
*/
struct TimelineSegment
{
    /** The audio: a reader source over a file or over silence; once added, the read-ahead
        source wrapped around it when the timeline reads ahead. */
    std::unique_ptr<juce::PositionableAudioSource> source;

    juce::int64 startSample = 0; ///< first sample frame of the range, in the source's own samples
    juce::int64 endSample = 0;   ///< the sample frame after the range
    bool needsDither = false;    ///< the source is not 16-bit: it plays through the image's dither

    juce::int64 getLength() const noexcept { return endSample - startSample; }
};

} // namespace vantrell
