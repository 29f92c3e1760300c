#pragma once

#include "core/UserInteraction.h"
#include "playback/MultipleAudioTransportSource.h"
#include "project/CDItem.h"

namespace vantrell
{

/** What a rebuild of the timeline could not do as the rows ask. */
struct TimelineLoadResult
{
    /** False when a missing file stopped the rebuild; its message has been shown and the rows
        before it stay playable. */
    bool complete = true;

    /** Files that were left out (no format reads them) or that end before their rows do; the
        application plays on regardless, an offline render fails on them. */
    juce::StringArray problems;
};

/**
    Rebuilds the transport's timeline from the project's rows, exactly as the DDP image lays
    them out: each pause row is silence, each audio row its index offset of silence and then its
    range of the file, pause and audio rows alike shortened by the carry samples that the row
    before took, and the disc padded to a whole frame after the last row's carry. Sources are
    opened through the project's reader formats, as the image writer opens them.

    readAheadThread is where a device's timeline reads its files ahead; null for offline
    rendering. Silence is made on the spot and never read ahead.
    A missing file is told through ui as "File ... does not exist." Message thread (or the
    offline renderer's thread).
*/
TimelineLoadResult loadTimeline (MultipleAudioTransportSource& transport, CDItem& project,
                                 juce::TimeSliceThread* readAheadThread, UserInteraction& ui);

} // namespace vantrell
