/*
 * Mouse and focus handling for one cell's text field in the track grid. Editable cells hand every
 * mouse event to the text editor. Read-only cells drive the grid's selection instead: a press
 * selects the row's whole track, a drag hands the selection to the model's drag container, and a
 * release narrows the selection back to the row. The dragStarted flag links these three handlers.
 * Every loss of focus passes the cell to the model.
 */
#include "workspace/TableEditor.h"

#include "workspace/CustomGridModel.h"

namespace vantrell
{

namespace
{
/** The right button, or the left one with Ctrl, on every platform. */
bool isMenuClick (const juce::ModifierKeys& mods)
{
    return mods.isPopupMenu() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}
} // namespace

TableEditor::TableEditor (CustomGrid& g, CustomGridModel& m, CDItem& p) : grid (g), model (m), project (p) {}

void TableEditor::mouseDown (const juce::MouseEvent& e)
{
    if (! isReadOnly())
    {
        juce::TextEditor::mouseDown (e);
        return;
    }

    if (isMenuClick (e.mods))
    {
        model.showContextMenu();
        return;
    }

    // Reset on each press, so startRowDrag starts at most one drag per press and mouseUp can tell
    // whether the press ended in a drag.
    dragStarted = false;

    // While the model is locked, the press selects the single row and never the whole track, and
    // only for a project row.
    if (model.isLocked())
    {
        if (row < project.rowCount())
            grid.selectRow (row);

        return;
    }

    selectTrackOfRow();
}

void TableEditor::selectTrackOfRow()
{
    // Multiple selection stays on until mouseUp turns it off, so the other rows of the track added
    // below stay selected.
    grid.setMultipleSelectionEnabled (true);
    grid.selectRow (row);
    const auto n = project.rowCount();

    // Rows at or past rowCount() are the data rows, and a press on any of them selects all of
    // them; with 10 rows and 3 data rows, that is rows 10 to 12.
    if (row >= n)
    {
        grid.selectRangeOfRows (n, n + (int) project.dataRows.size() - 1, true);
        return;
    }

    const auto track = project.getRow (row)->track;

    // Walks outward from the pressed row while the track number matches; pressing row 5 of a track
    // on rows 4 to 6 selects all three, and each walk stops at the first row of another track.
    for (int r = row + 1; r < n && project.getRow (r)->track == track; ++r)
        grid.selectRow (r, true, false);

    for (int r = row - 1; r >= 0 && project.getRow (r)->track == track; --r)
        grid.selectRow (r, true, false);
}

void TableEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (isReadOnly())
        startRowDrag (e);
    else
        juce::TextEditor::mouseDrag (e);
}

void TableEditor::startRowDrag (const juce::MouseEvent& e)
{
    // The dragStarted test keeps later mouseDrag calls of the same press from starting another
    // drag.
    if (! grid.isEnabled() || model.isLocked() || ! e.mouseWasDraggedSinceMouseDown() || dragStarted)
        return;

    const auto selected = grid.getSelectedRows();

    if (selected.isEmpty())
        return;

    const auto description = model.getDragSourceDescription (selected);

    // An empty description from the model means the selection can't be dragged.
    if (description.toString().isEmpty())
        return;

    dragStarted = true;
    int x = 0, y = 0;
    auto snapshot = grid.createSnapshotOfRows (selected, x, y);
    snapshot.getImage().multiplyAllAlphas (0.6f);
    // Rows are only ever dropped on this grid: the image is painted inside the workspace, which
    // repaints what it covered, rather than by a window of its own that left its picture behind.
    model.getDragContainer().startDragging (description, &grid, snapshot, false);
}

void TableEditor::mouseUp (const juce::MouseEvent& e)
{
    if (! isReadOnly())
    {
        juce::TextEditor::mouseUp (e);
        return;
    }

    if (isMenuClick (e.mods))
        return;

    grid.setMultipleSelectionEnabled (false);

    // During playback the selection follows the row being heard, so a release leaves it alone;
    // after a drag, the dragged rows stay selected.
    if (! model.isPlaying() && ! dragStarted)
        grid.selectRow (row);
}

void TableEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);

    // Tabbing passes over read-only or disabled cells by moving the focus on; any other cell
    // records its text so the edit can be compared later.
    if ((isReadOnly() || ! isEnabled()) && cause == focusChangedByTabKey)
        moveKeyboardFocusToSibling (true);
    else
        textOnFocus = getText();
}

void TableEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    // Called on every loss of focus, read-only cells included; the model decides whether anything
    // changed.
    model.commitCell (*this);
}

} // namespace vantrell
