#include "playback/TimelineLoader.h"

#include "import/DummyAudioFormat.h"

namespace vantrell
{

namespace
{
constexpr double segmentGain = 1.0;

/** Silence is made, not read: it needs no read-ahead, which would only cost a buffer and a
    wait for the read-ahead thread per pause. */
void addSilence (MultipleAudioTransportSource& transport, juce::int64 numSamples)
{
    if (numSamples <= 0)
        return;

    std::unique_ptr<juce::AudioFormatReader> reader (DummyAudioFormat().createReaderFor (nullptr, false));
    reader->lengthInSamples = numSamples;
    const auto rate = reader->sampleRate;

    auto segment = std::make_unique<TimelineSegment>();
    segment->source = std::make_unique<juce::AudioFormatReaderSource> (reader.release(), true);
    segment->endSample = numSamples;
    transport.addSegment (std::move (segment), nullptr, rate, segmentGain);
}
} // namespace

TimelineLoadResult loadTimeline (MultipleAudioTransportSource& transport, CDItem& project,
                                 juce::TimeSliceThread* readAheadThread, UserInteraction& ui)
{
    TimelineLoadResult result;
    transport.clearSegments();

    const auto numRows = project.rowCount();
    auto previousCarry = 0;

    for (int i = 0; i < numRows; ++i)
    {
        const auto& row = *project.getRow (i);

        // The carry samples of the row before already sounded: this row gives them back.
        const auto ownSamples =
            (juce::int64) row.length.getTotalFrames() * cd::samplesPerFrame + row.carrySamples - previousCarry;
        previousCarry = row.carrySamples;

        if (row.isPause())
        {
            addSilence (transport, ownSamples);
            continue;
        }

        addSilence (transport, (juce::int64) row.indexOffset * cd::samplesPerFrame);

        const auto file = row.getSourceFile();

        if (! file.existsAsFile())
        {
            showError (ui, "File " + file.getFullPathName() + " does not exist.");
            result.complete = false;
            return result;
        }

        // Through a stream, as the image writer opens it, so that every registered format is
        // asked in turn rather than the one the extension names.
        std::unique_ptr<juce::AudioFormatReader> reader;

        if (auto stream = file.createInputStream())
            reader.reset (project.readerFormats.createReaderFor (std::move (stream)));

        if (reader == nullptr)
        {
            result.problems.add ("File " + file.getFullPathName() + " can't be read as audio.");
            continue;
        }

        auto segment = std::make_unique<TimelineSegment>();
        segment->startSample = (juce::int64) row.fileOffset.getTotalFrames() * cd::samplesPerFrame;
        segment->endSample = segment->startSample + juce::jmax ((juce::int64) 0, ownSamples);
        segment->needsDither = reader->bitsPerSample != 16 || reader->usesFloatingPointData;

        if (segment->endSample > reader->lengthInSamples)
            result.problems.add ("File " + file.getFullPathName() + " is shorter than row " + juce::String (i)
                                 + " needs.");

        const auto rate = reader->sampleRate;
        segment->source = std::make_unique<juce::AudioFormatReaderSource> (reader.release(), true);
        transport.addSegment (std::move (segment), readAheadThread, rate, segmentGain);

        // The disc ends on a whole frame.
        if (i == numRows - 1 && row.carrySamples > 0)
            addSilence (transport, cd::samplesPerFrame - row.carrySamples);
    }

    return result;
}

} // namespace vantrell
