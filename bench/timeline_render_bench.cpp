// Rendering the playback timeline of a 74-minute disc offline, as `vantrell render` does, from
// 16-bit sources and from 24-bit sources (dithered on the way). Prints how many times faster
// than real time each runs; the goal is at least 200.

#include "BenchDisc.h"
#include "HeadlessInteraction.h"
#include "playback/TimelineLoader.h"
#include "playback/TimelineRenderer.h"

#include <iostream>

using namespace vantrell;
using namespace vantrell::bench;

namespace
{
constexpr int blockSize = 512;

/** Seconds of wall time to render the whole timeline once; the disc's seconds through length. */
double renderSeconds (CDItem& project, double& discSeconds)
{
    HeadlessInteraction ui;
    MultipleAudioTransportSource transport;
    loadTimeline (transport, project, nullptr, ui);
    discSeconds = (double) transport.getTotalLength() / cd::sampleRate;

    return secondsOf ([&] {
        TimelineRenderer renderer (transport, cd::sampleRate, blockSize);

        while (renderer.renderNextBlock() > 0) {}
    });
}
} // namespace

int main()
{
    const auto work = juce::File::createTempFile ("vantrell-bench");
    work.createDirectory();
    const auto wav16 = work.getChildFile ("track16.wav"), wav24 = work.getChildFile ("track24.wav");

    std::cout << "Making fixtures in " << work.getFullPathName() << " (" << numTracks << " tracks of " << trackSeconds
              << " s)...\n";

    const auto synth = " synth " + juce::String (trackSeconds) + " pinknoise vol 0.3 synth sine mix 440 ";

    if (! run ("sox -n -r 44100 -c 2 -b 16 '" + wav16.getFullPathName() + "'" + synth)
        || ! run ("sox -n -r 44100 -c 2 -b 24 '" + wav24.getFullPathName() + "'" + synth))
        return 1;

    CDItem disc16, disc24;
    buildDisc (disc16, wav16);
    buildDisc (disc24, wav24);
    std::cout << "Disc length " << disc16.endMarker->start.toString() << ", blocks of " << blockSize << " frames\n\n";

    // The page cache is warmed by the first round; each keeps its best of three, since other
    // work on the machine only ever adds time.
    auto best16 = 1.0e9, best24 = 1.0e9, seconds16 = 0.0, seconds24 = 0.0;

    for (int round = 0; round < 3; ++round)
    {
        best16 = juce::jmin (best16, renderSeconds (disc16, seconds16));
        best24 = juce::jmin (best24, renderSeconds (disc24, seconds24));
    }

    work.deleteRecursively();

    std::cout << "16-bit sources: " << best16 << " s, " << seconds16 / best16 << " x real time (goal >= 200)\n"
              << "24-bit sources: " << best24 << " s, " << seconds24 / best24 << " x real time (goal >= 200)\n";
    return 0;
}
