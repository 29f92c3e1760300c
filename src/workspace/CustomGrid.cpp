/*
 * Handles drag and drop on the track table. Row drags that start in this same table and audio-file
 * drags from the desktop both need an individual-files master and an unlocked model. Both kinds of
 * drag move the model's drop marker with the pointer. A drop hands the rows or the files to
 * CustomGridModel, which owns the marker and does the reordering or the import.
 */
#include "workspace/CustomGrid.h"

#include "workspace/CustomGridModel.h"

namespace vantrell
{

namespace
{
constexpr int autoScrollBorder = 10;
constexpr int autoScrollSpeed = 10;

bool isAudioFileName (const juce::String& path)
{
    // Judged by extension alone, without regard to case; the file contents are not checked.
    return juce::File (path).hasFileExtension ("wav;aif;aiff;aifc;flac");
}
} // namespace

CustomGrid::CustomGrid (CustomGridModel& m, CDItem& p) : juce::TableListBox ({}, &m), model (m), project (p) {}

bool CustomGrid::acceptsDrops() const
{
    return model.getMasterType() == MasterType::individualFiles && ! model.isLocked();
}

void CustomGrid::moveDropMarker (juce::Point<int> position)
{
    const auto n = project.rowCount();
    const auto i = getInsertionIndexForPosition (position.x, position.y);

    // A negative index clears the marker. Example: rows 0–2 are track 1 and rows 3–4 are track 2,
    // so n = 5. Index 4 falls inside track 2 and leaves the marker where it was, while 3 or 5 move
    // it.
    if (i <= 0 || i >= n || model.isFirstRowOfTrack (i))
        model.setDropRow (i);

    if (auto* scroller = getViewport())
    {
        const auto inViewport = scroller->getLocalPoint (this, position);
        scroller->autoScroll (inViewport.x, inViewport.y, autoScrollBorder, autoScrollSpeed);
    }
}

//==============================================================================
bool CustomGrid::isInterestedInDragSource (const SourceDetails& details)
{
    // Only drags that start in this table and have a selected audio row as their first selection
    // are accepted.
    return details.sourceComponent.get() == this && getSelectedRow (0) >= 0 && getSelectedRow (0) < project.rowCount()
           && acceptsDrops();
}

void CustomGrid::itemDragMove (const SourceDetails& details) { moveDropMarker (details.localPosition); }

void CustomGrid::itemDragExit (const SourceDetails&) { model.setDropRow (-1); }

void CustomGrid::itemDropped (const SourceDetails&) { model.dropSelectedRows(); }

//==============================================================================
bool CustomGrid::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (! acceptsDrops())
        return false;

    // One audio file among others is enough to accept the drag; filesDropped then passes on only
    // the audio files.
    for (auto& f : files)
        if (isAudioFileName (f))
            return true;

    return false;
}

void CustomGrid::fileDragMove (const juce::StringArray&, int x, int y) { moveDropMarker ({ x, y }); }

void CustomGrid::fileDragExit (const juce::StringArray&) { model.setDropRow (-1); }

void CustomGrid::filesDropped (const juce::StringArray& files, int, int)
{
    juce::StringArray audioFiles;

    for (auto& f : files)
        if (isAudioFileName (f))
            audioFiles.add (f);

    // An empty list still reaches dropFiles, which also clears the drop marker.
    model.dropFiles (audioFiles);
}

} // namespace vantrell
