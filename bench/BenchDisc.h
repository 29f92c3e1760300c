/*
 * Shared helpers for the benchmarks: timing a piece of work, running a shell command, and filling
 * a CDItem with numTracks copies of one source file. buildDisc resets the project before appending
 * rows and ends with layoutProject, so any rows it held before are gone and its timeline matches
 * the new rows.
 */
#pragma once

#include "project/CDItem.h"

#include <chrono>
#include <iostream>

namespace vantrell::bench
{

constexpr int numTracks = 18;
constexpr int trackSeconds = 74 * 60 / numTracks; // 246 s: 18 tracks of 4:06 make 73:48 plus pauses

inline double secondsOf (const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

inline bool run (const juce::String& command)
{
    juce::ChildProcess process;

    // Going through sh -c lets the command use pipes and redirections; stderr is captured along
    // with stdout so a failure can be printed.
    if (! process.start (juce::StringArray ({ "sh", "-c", command.toRawUTF8() }), juce::ChildProcess::wantStdErr))
        return false;

    const auto output = process.readAllProcessOutput();
    // The output is read to its end before waiting; the wait of -1 has no time limit.
    process.waitForProcessToFinish (-1);

    if (process.getExitCode() != 0)
    {
        std::cerr << command << " failed: " << output << "\n";
        return false;
    }

    return true;
}

/** The same source on every track, with a pause before every track but the first. */
inline void buildDisc (CDItem& project, const juce::File& source)
{
    project.reset();
    std::unique_ptr<juce::AudioFormatReader> reader (project.readerFormats.createReaderFor (source));
    const auto samples = reader->lengthInSamples;

    for (int t = 1; t <= numTracks; ++t)
    {
        if (t > 1)
        {
            IndexItem pause;
            pause.track = t;
            // The pause uses the same frame unit as the track lengths below, so 150 frames is two
            // seconds at 75 frames per second.
            pause.length = CDDuration (150);
            project.rows.push_back (makeRow (pause));
        }

        IndexItem row;
        row.track = t;
        row.index = 1;
        // 588 samples make one CD frame at 44100 Hz. A 246 s stereo source has 10,848,600 samples,
        // which gives 18450 frames and a carry of 0.
        row.length = CDDuration ((int) (samples / 588));
        row.carrySamples = (int) (samples % 588);
        row.folder = source.getParentDirectory().getFullPathName();
        row.fileName = source.getFileName();
        project.rows.push_back (makeRow (row));
    }

    project.layoutProject();
}

} // namespace vantrell::bench
