#pragma once

#include "project/CDItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

class CustomGridModel;

/**
    The track table: a table list that takes drops of its own rows (to reorder tracks) and of
    audio files from the desktop (to add them). While something is dragged over it, it keeps
    the model's drop marker on a track boundary and scrolls near its edges. Message thread only.
*/
class CustomGrid final : public juce::TableListBox, public juce::DragAndDropTarget, public juce::FileDragAndDropTarget
{
public:
    CustomGrid (CustomGridModel& model, CDItem& project);

    //==============================================================================
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Puts the drop marker for a pointer at (x, y) in the table's coordinates: only ever at a
        track boundary, before row 0's track or after the last audio row. */
    void moveDropMarker (juce::Point<int> position);

private:
    bool acceptsDrops() const;

    CustomGridModel& model;
    CDItem& project;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomGrid)
};

} // namespace vantrell
