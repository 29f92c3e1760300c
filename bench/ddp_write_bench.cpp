// Writing the DDP fileset of a 74-minute disc: from 16-bit WAV files against the floor of copying
// and hashing the same bytes (cat + md5sum), and from 24-bit FLAC files against sox doing the
// same conversion to 16 bits. Prints the ratios of one run and the peak memory of the writer.

#include "BenchDisc.h"
#include "HeadlessInteraction.h"
#include "ddp/DDPWriter.h"

#include <iostream>
#include <sys/resource.h>
#include <thread>

using namespace vantrell;
using namespace vantrell::bench;

namespace
{
double writeFileset (CDItem& project, const juce::File& folder)
{
    folder.deleteRecursively();
    folder.createDirectory();
    bench::HeadlessInteraction ui;
    auto ok = false;
    const auto seconds = secondsOf ([&] { ok = DDPWriter (project, ui).writeDDP (folder, false, nullptr); });

    if (! ok)
        std::cerr << "writing the fileset failed\n";

    return seconds;
}

double peakMegabytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

juce::String repeated (const juce::File& file)
{
    juce::String list;

    for (int t = 0; t < numTracks; ++t)
        list << " '" << file.getFullPathName() << "'";

    return list;
}
} // namespace

int main()
{
    const auto work = juce::File::createTempFile ("vantrell-bench");
    work.createDirectory();
    const auto wav = work.getChildFile ("track.wav"), flac = work.getChildFile ("track.flac");
    const auto out = work.getChildFile ("fileset"), scratch = work.getChildFile ("scratch.bin");

    std::cout << "Making fixtures in " << work.getFullPathName() << " (" << numTracks << " tracks of " << trackSeconds
              << " s)...\n";

    // Noise under a tone, so that FLAC has real work to do and compresses like music, not like silence.
    const auto synth = " synth " + juce::String (trackSeconds) + " pinknoise vol 0.3 synth sine mix 440 ";

    if (! run ("sox -n -r 44100 -c 2 -b 16 '" + wav.getFullPathName() + "'" + synth)
        || ! run ("sox -n -r 44100 -c 2 -b 24 '" + work.getChildFile ("track24.wav").getFullPathName() + "'" + synth)
        || ! run ("flac -s -f -o '" + flac.getFullPathName() + "' '"
                  + work.getChildFile ("track24.wav").getFullPathName() + "'"))
        return 1;

    work.getChildFile ("track24.wav").deleteFile();

    CDItem wavDisc, flacDisc;
    buildDisc (wavDisc, wav);
    buildDisc (flacDisc, flac);
    std::cout << "Disc length " << wavDisc.endMarker->start.toString() << "\n\n";

    // Warm the page cache alike for every contender. Each pair runs in turn several times and
    // each keeps its best time: other work on the machine only ever adds time, and taking turns
    // spreads what it adds over both.
    run ("cat" + repeated (wav) + " > /dev/null; cat" + repeated (flac) + " > /dev/null");
    constexpr int rounds = 5;

    auto copyAndHash = [&] {
        const auto seconds = secondsOf ([&] {
            run ("cat" + repeated (wav) + " > '" + scratch.getFullPathName() + "' && md5sum '"
                 + scratch.getFullPathName() + "' > /dev/null");
        });
        scratch.deleteFile();
        return seconds;
    };

    auto soxConversion = [&] {
        const auto seconds =
            secondsOf ([&] { run ("sox" + repeated (flac) + " -b 16 -t raw '" + scratch.getFullPathName() + "'"); });
        scratch.deleteFile();
        return seconds;
    };

    auto floor = 1.0e9, wavWrite = 1.0e9, sox = 1.0e9, flacWrite = 1.0e9;
    juce::int64 imageBytes = 0;

    for (int round = 0; round < rounds; ++round)
    {
        floor = juce::jmin (floor, copyAndHash());
        wavWrite = juce::jmin (wavWrite, writeFileset (wavDisc, out));
        imageBytes = out.getChildFile ("IMAGE.DAT").getSize();
    }

    for (int round = 0; round < rounds; ++round)
    {
        sox = juce::jmin (sox, soxConversion());
        flacWrite = juce::jmin (flacWrite, writeFileset (flacDisc, out));
    }

    const auto peak = peakMegabytes();
    work.deleteRecursively();

    std::cout << "Image: " << imageBytes / 1048576 << " MiB\n"
              << "16-bit WAV:  write + MD5 " << wavWrite << " s, cat + md5sum " << floor << " s, ratio "
              << wavWrite / floor << " (goal <= 1.3)\n"
              << "24-bit FLAC: write + MD5 " << flacWrite << " s, sox to 16 bits " << sox << " s, ratio "
              << flacWrite / sox << " (goal <= 1.0)\n"
              << "Peak memory of the writer: " << peak << " MB (goal < 100)\n";
    return 0;
}
