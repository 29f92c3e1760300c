// A binary of its own, since it replaces the global allocation functions.
#include "playback/TimelineFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Per thread, so allocations made by other threads, such as the read-ahead thread, are not
// counted.
thread_local bool countingThisThread = false;
std::atomic<long> allocationsCounted { 0 };

void* allocate (std::size_t size)
{
    if (countingThisThread)
        ++allocationsCounted;

    // A zero-size request still gets a distinct, non-null block.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    // Failing like the standard throwing new does.
    throw std::bad_alloc();
}

/** Counts the allocations of the thread that renders while it renders. */
struct CountAllocations
{
    CountAllocations() { countingThisThread = true; }
    ~CountAllocations() { countingThisThread = false; }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
// Every form of new here comes from malloc, so every delete frees.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace vantrell;
using namespace vantrell::test;

TEST (AudioThread, RenderingAManySegmentTimelineAllocatesNothing)
{
    TemporaryFolder tmp;
    // 588 frames is one CD frame at 44100 Hz (1/75 s), so this is 300 CD frames plus 37 samples.
    const auto cd = makeCDTone (tmp / "cd.wav", 588 * 300 + 37);
    const auto deep = makeTone (tmp / "deep-mono.flac", 588 * 300, "-r 44100 -c 1 -b 24");
    TimelineDisc disc;

    // Twenty tracks, each with a pause and two file rows. The moduli alternate the two sources and
    // vary the offsets, so the transport holds more than 70 segments.
    for (int track = 1; track <= 20; ++track)
    {
        disc.add (pauseRow (track, 0, 30 + track));
        disc.add (fileRow (track, 1, track % 2 == 0 ? cd : deep, 100, track % 3 == 0 ? 37 : 0, track % 4, 0));
        disc.add (fileRow (track, 2, track % 2 == 0 ? cd : deep, 150, 0, 0, 100));
    }

    disc.project.layoutProject();

    juce::TimeSliceThread readAhead ("audio file preview");
    readAhead.startThread();

    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        MultipleAudioTransportSource transport;
        ASSERT_TRUE (loadTimeline (transport, disc.project, &readAhead, disc.ui).complete);
        ASSERT_GT (transport.getNumSegments(), 70);

        TimelineRenderer renderer (transport, rate, 480);
        juce::int64 blocks = 0;
        allocationsCounted = 0;
        {
            // Only the render loop itself is counted.
            const CountAllocations counting;

            // Renders until a block yields no frames.
            for (int frames; (frames = renderer.renderNextBlock()) > 0;)
                ++blocks;
        }

        EXPECT_EQ (renderer.getFramesDone(), renderer.getTotalFrames());
        EXPECT_GT (blocks, 1000);
        EXPECT_EQ (allocationsCounted.load(), 0);
    }

    // The counter works: an allocation on the counting thread is seen.
    allocationsCounted = 0;
    {
        const CountAllocations counting;
        std::make_unique<juce::String> ("counted").reset();
    }
    EXPECT_GE (allocationsCounted.load(), 1);
}
