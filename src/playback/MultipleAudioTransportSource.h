#pragma once

#include "import/Dither.h"
#include "playback/TimelineSegment.h"

#include <atomic>
#include <vector>

namespace vantrell
{

/**
    The disc as one timeline: an ordered list of segments (a range of one source each) played
    back to back with sample-exact joins, the image's dither on sources deeper than 16 bits,
    short fades when playback starts and stops, and a stop of its own at the end.

    Positions are counted in output samples. The segments are joined at their own rate (the
    CD's) and, when the output runs at another rate, one resampler follows the joins, so that a
    join never restarts an interpolator.

    Threads: the audio thread calls prepareToPlay, getNextAudioBlock and releaseResources; the
    message thread (or an offline renderer's thread) everything else. One lock guards the
    segments, the rates and the current segment; the audio thread allocates nothing. Sources
    added with a read-ahead thread are read there; without one (offline rendering) they are read
    on the thread that pulls the blocks.
*/
class MultipleAudioTransportSource final : public juce::PositionableAudioSource
{
public:
    MultipleAudioTransportSource();
    ~MultipleAudioTransportSource() override;

    /** Appends a segment. With a read-ahead thread its source is wrapped in a read-ahead
        source that reads 32768 samples ahead on that thread. gain scales the segment. */
    void addSegment (std::unique_ptr<TimelineSegment> segment, juce::TimeSliceThread* readAheadThread,
                     double sourceSampleRate, double gain);

    /** Empties the timeline and goes back to its start. */
    void clearSegments();

    int getNumSegments() const;

    /** Starts playing from the current position, fading in. Nothing happens while playing or
        when the timeline is empty. */
    void startPlayback();

    /** Stops playing, fading out; while a device pulls blocks, waits (about a second at most)
        until the fade-out has been rendered. */
    void stopPlayback();

    bool isPlaying() const noexcept { return playing; }

    /** True once the end of the timeline stopped playback, until the next start or move. */
    bool hasFinished() const noexcept { return finished; }

    void setPositionSeconds (double seconds);
    double getPositionSeconds() const;

    /** For offline rendering: waits until the read-ahead holds the samples that the next block
        of numSamples output samples will take. False when it did not within timeoutMs. */
    bool waitForNextBlock (int numSamples, int timeoutMs);

    //==============================================================================
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the sources' buffers but keeps the timeline, so that a device that stops and
        starts again (another device chosen) plays on. */
    void releaseResources() override;

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Moves to a position; a position at or past the end changes nothing. */
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override;

    /** The whole timeline's length in output samples. */
    juce::int64 getTotalLength() const override;

    /** The timeline never loops. */
    bool isLooping() const override { return false; }

private:
    struct Segment
    {
        std::unique_ptr<TimelineSegment> record;
        juce::BufferingAudioSource* readAhead = nullptr; ///< owned by record->source; null when read directly
        juce::int64 timelineStart = 0;                   ///< source samples of all segments before it
        double gain = 1.0;
    };

    /** Feeds the resampler from the timeline at the sources' rate. */
    class SourceRateTimeline final : public juce::AudioSource
    {
    public:
        explicit SourceRateTimeline (MultipleAudioTransportSource& t) : transport (t) {}
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { transport.readTimeline (info); }

    private:
        MultipleAudioTransportSource& transport;
    };

    void readTimeline (const juce::AudioSourceChannelInfo& info);
    void prepareChain (juce::PositionableAudioSource& source) const;
    void updateResampler();
    juce::int64 toSourceSamples (juce::int64 outputSamples) const noexcept;
    juce::int64 toOutputSamples (juce::int64 sourceSamples) const noexcept;

    juce::CriticalSection lock;
    std::vector<Segment> segments;
    juce::int64 timelineLength = 0; ///< in source samples

    double outputRate = 44100.0;
    double sourceRate = 0.0;
    int blockSize = 128;
    bool prepared = false;
    bool resampling = false;
    int currentSegment = 0;

    std::atomic<bool> playing { false }, stopped { true }, finished { false };
    bool wasPlaying = false;
    bool endReached = false; ///< set by readTimeline for the block being rendered

    SourceRateTimeline sourceRateTimeline { *this };
    juce::ResamplingAudioSource resampler { &sourceRateTimeline, false, 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultipleAudioTransportSource)
};

} // namespace vantrell
