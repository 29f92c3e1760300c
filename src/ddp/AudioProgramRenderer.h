#pragma once

#include "project/CDItem.h"

namespace vantrell
{

class SourceAudio;

/**
    Renders the audio program of a project as one continuous stream of 16-bit stereo sample
    frames: pause rows as silence, every other row as its indexOffset of silence followed by
    its own material from its file, each row shortened by the carry of the row before and
    lengthened by its own, and the stream padded after the last row to a whole frame. The DDP
    image and the test CD's audio are both written through it, so they hold the same samples.

    Runs on the job's thread; the project must not change while it renders.
*/
class AudioProgramRenderer final
{
public:
    /** Learns of the rendering's advance and tells it to stop. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual bool shouldStop() const = 0;

        /** Called after every chunk written. */
        virtual void sampleFramesWritten (int numSampleFrames) = 0;
    };

    /** Whether row 0, the disc's pause before track 1, is part of the stream: a DDP image
        holds it, a disc's session layout makes it by itself. */
    enum class RowZero
    {
        rendered,
        skipped
    };

    AudioProgramRenderer (CDItem& project, RowZero rowZero, Listener& listener);

    /** Writes the rows of track number `track` in order. previousCarry is the
        carry of the row written before and is updated to the last row's carry. Returns false
        after a failure (see getError); a stop request returns true early. */
    bool writeTrack (juce::AudioFormatWriter& writer, int track, int& previousCarry);

    /** What failed: a source's problem (starting "Error opening file NAME") or "Error writing
        data."; empty after success. */
    const juce::String& getError() const noexcept { return error; }

private:
    void writeRow (juce::AudioFormatWriter& writer, const IndexItem& row, bool isLastRow, int previousCarry);
    void copyAudio (juce::AudioFormatWriter& writer, SourceAudio& source, juce::int64 position, juce::int64 numFrames);
    void convertAudio (juce::AudioFormatWriter& writer, SourceAudio& source, juce::int64 position,
                       juce::int64 numFrames);
    void writeSilence (juce::AudioFormatWriter& writer, juce::int64 numFrames);
    void fail (const juce::String& text);
    bool failed() const noexcept { return error.isNotEmpty(); }

    CDItem& project; ///< not changed; its format manager opens the files
    const RowZero rowZero;
    Listener& listener;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProgramRenderer)
};

} // namespace vantrell
