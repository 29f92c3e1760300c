#pragma once

#include "project/CDDuration.h"

#include <memory>
#include <vector>

namespace vantrell
{

/**
    One row of the disc project: one index point of a track (index 0 is the pause before the
    track, 1 the track's start, 2 and up further index points) with its audio reference and
    its per-track data. A plain record, copied field by field.
*/
struct IndexItem
{
    int track = 0;
    int index = 0;
    int indexOffset = 0;   ///< frames of silence before this row's audio
    CDDuration length;     ///< the row's own material in whole frames, without indexOffset
    int carrySamples = 0;  ///< 0..587 sample frames beyond the last whole frame
    CDDuration start;      ///< derived by the layout pass
    CDDuration fileOffset; ///< frame in the source file where this row's audio begins
    juce::String folder;   ///< full path of the source file's folder; empty for a pause
    juce::String fileName; ///< empty for a pause, which plays as silence
    juce::String title;
    juce::String performer;
    juce::String songwriter;
    juce::String composer;
    juce::String arranger;
    juce::String message;
    juce::String isrc;

    /** The source audio file; only meaningful when fileName is set. */
    juce::File getSourceFile() const { return juce::File (folder).getChildFile (fileName); }

    bool isPause() const noexcept { return fileName.isEmpty(); }
};

/** Rows are shared between the project and the undo history, which keeps earlier row objects. */
using RowPtr = std::shared_ptr<IndexItem>;
using RowList = std::vector<RowPtr>;

inline RowPtr makeRow (const IndexItem& item = {}) { return std::make_shared<IndexItem> (item); }

} // namespace vantrell
