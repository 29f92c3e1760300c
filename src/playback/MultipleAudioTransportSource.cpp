/*
 * Plays an ordered list of segments as one continuous timeline. Each segment is a sample range of
 * its own source, with its own gain and optional 16-bit dither, optionally behind a read-ahead
 * buffer. The audio callback reads across the joins in readTimeline, or through the resampler when
 * the source rate differs from the device rate. Public positions are output samples, converted to
 * source samples inside. One lock guards all shared state, and start and stop set flags that the
 * callback turns into a short fade.
 */
#include "playback/MultipleAudioTransportSource.h"

#include <algorithm>
#include <cmath>

namespace vantrell
{

namespace
{
constexpr int readAheadSamples = 32768;
constexpr int fadeSamples = 256;
// stopPlayback waits at most 500 × 2 ms, about one second, for the fade-out.
constexpr int stopChecks = 500;
constexpr int stopCheckIntervalMs = 2;
} // namespace

MultipleAudioTransportSource::MultipleAudioTransportSource() = default;

MultipleAudioTransportSource::~MultipleAudioTransportSource()
{
    releaseResources();
    clearSegments();
}

//==============================================================================
void MultipleAudioTransportSource::addSegment (std::unique_ptr<TimelineSegment> segment,
                                               juce::TimeSliceThread* readAheadThread, double sourceSampleRate,
                                               double gain)
{
    jassert (segment != nullptr && segment->source != nullptr);

    // Null or empty segments are dropped and leave no trace in the timeline.
    if (segment == nullptr || segment->source == nullptr || segment->getLength() <= 0)
        return;

    Segment entry;

    if (readAheadThread != nullptr)
    {
        // The buffering source takes ownership of the original (true) and reads 2 channels ahead.
        // entry.readAhead is a non-owning pointer kept for waitForNextBlock.
        auto readAhead = std::make_unique<juce::BufferingAudioSource> (segment->source.release(), *readAheadThread,
                                                                       true, readAheadSamples, 2);
        entry.readAhead = readAhead.get();
        segment->source = std::move (readAhead);
    }

    segment->source->setNextReadPosition (segment->startSample);
    entry.gain = gain;

    bool isPrepared;
    {
        const juce::ScopedLock sl (lock);
        // Each call overwrites the shared source rate, so the rate given with the last segment
        // applies to all of them.
        sourceRate = sourceSampleRate;
        isPrepared = prepared;
    }

    // Preparing a read-ahead source waits for its thread, so it happens outside the lock; the
    // device is prepared on this same thread, so it can't slip in between.
    if (isPrepared)
        prepareChain (*segment->source);

    const juce::ScopedLock sl (lock);
    // Segments sit end to end: lengths 1000 and 500 give starts 0 and 1000 and a timeline of 1500.
    entry.timelineStart = timelineLength;
    timelineLength += segment->getLength();
    entry.record = std::move (segment);
    segments.push_back (std::move (entry));
    // Adding a segment stops playback at once, without the wait that stopPlayback makes for the
    // fade.
    playing = false;

    if (prepared)
        updateResampler();
}

void MultipleAudioTransportSource::clearSegments()
{
    std::vector<Segment> old;
    {
        const juce::ScopedLock sl (lock);
        old.swap (segments);
        timelineLength = 0;
        currentSegment = 0;
    }

    // Read-ahead sources leave their thread as they go, which can wait for a read in progress:
    // never while the audio thread waits for the lock.
    old.clear();
}

int MultipleAudioTransportSource::getNumSegments() const
{
    const juce::ScopedLock sl (lock);
    return (int) segments.size();
}

//==============================================================================
void MultipleAudioTransportSource::startPlayback()
{
    {
        const juce::ScopedLock sl (lock);

        // Returns when already playing or when no segment is left at the current position.
        if (playing || currentSegment >= (int) segments.size())
            return;
    }

    resetDither();

    const juce::ScopedLock sl (lock);

    // The segments after the current one start reading ahead from their beginnings, so that
    // every join finds its samples ready.
    for (int i = 0; i < (int) segments.size(); ++i)
        if (i != currentSegment)
            segments[(size_t) i].record->source->setNextReadPosition (segments[(size_t) i].record->startSample);

    playing = true;
    stopped = false;
    finished = false;
}

void MultipleAudioTransportSource::stopPlayback()
{
    bool pulled;
    {
        const juce::ScopedLock sl (lock);

        if (! playing)
            return;

        playing = false;
        // With wasPlaying false, the next audio block takes the fade-out path. That block then
        // sets stopped, which ends the wait below.
        wasPlaying = false;
        pulled = prepared;
    }

    // Only a prepared source is pulled by a device; without one no fade-out will come.
    for (int i = 0; pulled && i < stopChecks && ! stopped; ++i)
        juce::Thread::sleep (stopCheckIntervalMs);
}

void MultipleAudioTransportSource::setPositionSeconds (double seconds)
{
    juce::int64 position;
    {
        const juce::ScopedLock sl (lock);

        // Before prepareToPlay the output rate is unknown, and the request is ignored.
        if (outputRate <= 0)
            return;

        // For example, 2.5 s at 48000 Hz is output sample 120000; setNextReadPosition converts it
        // to source samples.
        position = (juce::int64) (outputRate * seconds);
    }

    setNextReadPosition (position);
}

double MultipleAudioTransportSource::getPositionSeconds() const
{
    const auto position = getNextReadPosition();
    const juce::ScopedLock sl (lock);
    return outputRate > 0 ? (double) position / outputRate : 0.0;
}

bool MultipleAudioTransportSource::waitForNextBlock (int numSamples, int timeoutMs)
{
    const juce::ScopedLock sl (lock);

    // The resampler's interpolator reaches a few samples further than the block.
    auto needed = toSourceSamples (numSamples) + (resampling ? 8 : 0);

    // For example, 512 output samples at 48000 Hz from a 44100 Hz source need round(470.4) + 8 =
    // 478 source samples. With 300 left in the current segment, 300 are awaited there and 178 from
    // the next segment's start.
    for (auto k = (size_t) currentSegment; needed > 0 && k < segments.size(); ++k)
    {
        auto& segment = segments[k];
        const auto from =
            (int) k == currentSegment ? segment.record->source->getNextReadPosition() : segment.record->startSample;
        const auto available = segment.record->endSample - from;

        if (available <= 0)
            continue;

        const auto take = (int) juce::jmin (needed, available);
        const juce::AudioSourceChannelInfo wanted (nullptr, 0, take);

        // Segments without a read-ahead buffer count as ready; a timeout on any buffer returns
        // false at once.
        if (segment.readAhead != nullptr
            && ! segment.readAhead->waitForNextAudioBlockReady (wanted, (juce::uint32) timeoutMs))
            return false;

        needed -= take;
    }

    return true;
}

//==============================================================================
void MultipleAudioTransportSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    const juce::ScopedLock sl (lock);
    blockSize = samplesPerBlockExpected;
    outputRate = sampleRate;

    for (auto& segment : segments)
        prepareChain (*segment.record->source);

    prepared = true;
    updateResampler();
}

void MultipleAudioTransportSource::releaseResources()
{
    const juce::ScopedLock sl (lock);

    for (auto& segment : segments)
        segment.record->source->releaseResources();

    resampler.releaseResources();
    prepared = false;
}

void MultipleAudioTransportSource::prepareChain (juce::PositionableAudioSource& source) const
{
    const auto rate = sourceRate > 0 ? sourceRate : outputRate;
    // The chain's block size is scaled to the source rate, plus one sample. For example, a block
    // of 512 at 48000 Hz from a 44100 Hz source gives ceil(470.4) + 1 = 472; with no source rate
    // yet, it is 513.
    source.prepareToPlay ((int) std::ceil (blockSize * rate / outputRate) + 1, rate);
}

void MultipleAudioTransportSource::updateResampler()
{
    // Only the integer parts of the rates are compared, so rates that differ by less than 1 Hz
    // count as equal.
    const auto needed = sourceRate > 0 && outputRate > 0 && (int) sourceRate != (int) outputRate;

    if (needed)
    {
        // The ratio is source rate over output rate, for example 44100 / 48000 = 0.91875.
        resampler.setResamplingRatio (sourceRate / outputRate);
        resampler.prepareToPlay (blockSize, outputRate);
    }
    else if (resampling)
    {
        resampler.releaseResources();
    }

    resampling = needed;
}

juce::int64 MultipleAudioTransportSource::toSourceSamples (juce::int64 outputSamples) const noexcept
{
    return resampling ? std::llround ((double) outputSamples * sourceRate / outputRate) : outputSamples;
}

juce::int64 MultipleAudioTransportSource::toOutputSamples (juce::int64 sourceSamples) const noexcept
{
    return resampling ? std::llround ((double) sourceSamples * outputRate / sourceRate) : sourceSamples;
}

//==============================================================================
void MultipleAudioTransportSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const juce::ScopedLock sl (lock);

    // Once stopped, or with nothing left to play, every block is silence until startPlayback
    // clears stopped.
    if (stopped || currentSegment >= (int) segments.size())
    {
        info.clearActiveBufferRegion();
        stopped = true;
        return;
    }

    // readTimeline sets endReached when this block used up the last segment.
    endReached = false;

    if (resampling)
        resampler.getNextAudioBlock (info);
    else
        readTimeline (info);

    auto& buffer = *info.buffer;
    const auto fadeLength = juce::jmin (fadeSamples, info.numSamples);

    // On the first block after starting, the level ramps up over the first 256 samples, or over
    // the whole block if it is shorter.
    if (playing && ! wasPlaying)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.applyGainRamp (channel, info.startSample, fadeLength, 0.0f, 1.0f);
    }
    else if (! playing)
    {
        // When stopping, the level ramps down over the first 256 samples and the rest of the block
        // is silenced.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            buffer.applyGainRamp (channel, info.startSample, fadeLength, 1.0f, 0.0f);

            if (info.numSamples > fadeSamples)
                buffer.clear (channel, info.startSample + fadeSamples, info.numSamples - fadeSamples);
        }
    }

    // stopped becomes true only after a block has been faded out, which is what releases
    // stopPlayback's wait.
    stopped = ! playing;
    wasPlaying = playing;

    // At the end, playback stops itself: the next block takes the fade-out path over silence and
    // then sets stopped.
    if (endReached)
    {
        playing = false;
        finished = true;
    }
}

void MultipleAudioTransportSource::readTimeline (const juce::AudioSourceChannelInfo& info)
{
    auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    int done = 0;

    while (done < info.numSamples && currentSegment < (int) segments.size())
    {
        auto& segment = segments[(size_t) currentSegment];
        auto& source = *segment.record->source;
        // The samples left in the current segment, from its source's read position to endSample.
        const auto available = segment.record->endSample - source.getNextReadPosition();

        if (available <= 0)
        {
            if (currentSegment + 1 >= (int) segments.size())
                break;

            ++currentSegment;
            auto& next = *segments[(size_t) currentSegment].record;
            // The next segment is rewound to its start even though startPlayback has already
            // positioned it.
            next.source->setNextReadPosition (next.startSample);
            continue;
        }

        const auto take = (int) juce::jmin ((juce::int64) (info.numSamples - done), available);
        const auto start = info.startSample + done;
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, start, take));

        if (segment.gain != 1.0)
            buffer.applyGain (start, take, (float) segment.gain);

        // Only this segment's part of the block: a 16-bit neighbour must stay untouched.
        if (segment.record->needsDither)
        {
            // Wraps the existing channel pointers at offset start, limited to two channels,
            // without copying.
            juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), juce::jmin (2, numChannels), start, take);
            ditherTo16Bits (part, imageDitherSettings);
        }

        done += take;
    }

    if (done < info.numSamples)
        buffer.clear (info.startSample + done, info.numSamples - done);

    // segments is not empty here, because getNextAudioBlock returns early when currentSegment is
    // past the end.
    const auto& last = segments.back();
    endReached = currentSegment == (int) segments.size() - 1
                 && last.record->source->getNextReadPosition() >= last.record->endSample;
}

void MultipleAudioTransportSource::setNextReadPosition (juce::int64 newPosition)
{
    const juce::ScopedLock sl (lock);
    const auto position = toSourceSamples (newPosition);

    // Positions outside the timeline are ignored, and the current position stays as it was.
    if (position < 0 || position >= timelineLength)
        return;

    // upper_bound finds the first segment that starts after the position, and the one before it
    // holds the position. With starts 0 and 1000, position 1000 lands in segment 1 at offset 0,
    // and position 999 lands in segment 0.
    const auto after = std::upper_bound (segments.begin(), segments.end(), position,
                                         [] (juce::int64 p, const Segment& s) { return p < s.timelineStart; });
    currentSegment = (int) (after - segments.begin()) - 1;

    auto& segment = segments[(size_t) currentSegment];
    segment.record->source->setNextReadPosition (segment.record->startSample + position - segment.timelineStart);
    finished = false;

    // Flushing drops the samples the resampler buffered from the old position.
    if (resampling)
        resampler.flushBuffers();
}

juce::int64 MultipleAudioTransportSource::getNextReadPosition() const
{
    const juce::ScopedLock sl (lock);

    if (currentSegment >= (int) segments.size())
        return 0;

    const auto& segment = segments[(size_t) currentSegment];
    // The offset within the current segment plus its timeline start, converted to output samples.
    return toOutputSamples (segment.record->source->getNextReadPosition() - segment.record->startSample
                            + segment.timelineStart);
}

juce::int64 MultipleAudioTransportSource::getTotalLength() const
{
    const juce::ScopedLock sl (lock);
    return toOutputSamples (timelineLength);
}

} // namespace vantrell
