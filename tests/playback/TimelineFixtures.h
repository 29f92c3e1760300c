#pragma once

#include "ddp/DDPWriter.h"
#include "playback/TimelineLoader.h"
#include "playback/TimelineRenderer.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

namespace vantrell::test
{

/** A project, its scripted user and what the DDP writer makes of it. */
struct TimelineDisc
{
    TimelineDisc() { project.reset(); }

    void add (RowPtr row) { project.rows.push_back (std::move (row)); }

    /** IMAGE.DAT as the DDP writer writes it for this project into folder. */
    juce::MemoryBlock writeImage (const juce::File& folder)
    {
        project.layoutProject();
        folder.createDirectory();
        EXPECT_TRUE (DDPWriter (project, ui).writeDDP (folder, false, nullptr));
        juce::MemoryBlock image;
        folder.getChildFile ("IMAGE.DAT").loadFileAsData (image);
        return image;
    }

    CDItem project;
    ScriptedInteraction ui;
};

/** Plays the timeline offline at the given rate and block size and keeps what it hears as
    16-bit little-endian stereo, the layout of IMAGE.DAT. */
inline juce::MemoryBlock renderToCDBytes (MultipleAudioTransportSource& transport, double rate, int blockSize)
{
    TimelineRenderer renderer (transport, rate, blockSize);
    juce::HeapBlock<int> left ((size_t) blockSize), right ((size_t) blockSize);
    juce::MemoryOutputStream out;

    for (int frames; (frames = renderer.renderNextBlock()) != 0;)
    {
        if (frames < 0)
        {
            ADD_FAILURE() << "the read-ahead did not deliver";
            break;
        }

        toSixteenBitSteps (renderer.getBlock().getReadPointer (0), left, frames);
        toSixteenBitSteps (renderer.getBlock().getReadPointer (1), right, frames);

        for (int i = 0; i < frames; ++i)
        {
            out.writeShort ((short) (left[i] >> 16));
            out.writeShort ((short) (right[i] >> 16));
        }
    }

    return out.getMemoryBlock();
}

} // namespace vantrell::test
