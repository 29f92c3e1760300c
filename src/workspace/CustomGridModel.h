#pragma once

#include "workspace/CustomGrid.h"
#include "workspace/GridWorkspace.h"

namespace vantrell
{

class TableEditor;

/**
    The track grid: the table's model and, as a component, the holder of the table. It shows
    row 0, the project's rows and the data-session rows, one text field per cell, and turns the
    customer's edits, context-menu choices and drops into project edits.

    Message thread only.
*/
class CustomGridModel final : public juce::TableListBoxModel, public juce::Component, private juce::TextEditor::Listener
{
public:
    /** Column ids, as stored in the saved column layout. */
    enum ColumnId
    {
        trackColumn = 1,
        durationColumn = 5,
        fileNameColumn = 6,
        isrcColumn = 7,
        titleColumn = 8,
        performerColumn = 9
    };

    /** Context-menu item ids. */
    enum MenuItem
    {
        deleteTrackItem = 2,
        addTrackSpacingItem = 4
    };

    CustomGridModel (GridWorkspace& workspace, CDItem& project);
    ~CustomGridModel() override;

    //==============================================================================
    /** First selected row of the table, -1 when none. */
    int getSelectedRow() const;

    /** Selects the row and scrolls it into view; with deselectOthers false it joins the
        selection. */
    void selectRow (int row, bool deselectOthers);

    /** Recounts the rows and rewrites every visible cell from the project. */
    void refreshGrid();

    /** The header's column layout (order, widths, visibility), as stored in the settings. */
    juce::String getTableLayout() const;
    void restoreTableLayout (const juce::String& layout);

    /** The project's layout pass, showing the new total length. */
    void layoutProject();

    CustomGrid& getGrid() noexcept { return *grid; }

    /** Row before which dragged rows would go; -1 while no drag is over the table. */
    int getDropRow() const noexcept { return dropRow; }
    void setDropRow (int row);

    //==============================================================================
    /** Whether cells are read-only for everybody now (package locked or transport playing). */
    bool isLocked() const;

    bool isPlaying() const { return workspace.isPlaying(); }
    MasterType getMasterType() const { return workspace.getMasterType(); }
    juce::DragAndDropContainer& getDragContainer() { return workspace.getDragContainer(); }

    /** True for row 0 and for a row whose track differs from the row before it. */
    bool isFirstRowOfTrack (int row) const;

    /** The menu of a right click on a cell that does not take typing, for the selected row. */
    juce::PopupMenu createContextMenu() const;

    /** Runs a chosen context-menu item on the selected row. */
    void performContextMenuItem (int itemId);

    /** Shows the context menu and runs the choice; nothing while locked, playing or for a
        physical-CD master. */
    void showContextMenu();

    /** Commits what the customer typed into a cell once it loses the focus; a rejected entry
        is replaced by the stored value again. */
    void commitCell (TableEditor& cell);

    /** Moves the table's selected rows before the drop marker as one undo step. */
    void dropSelectedRows();

    /** Adds audio files dropped from the desktop before the drop marker (at the end without
        one), as the "Load Files" button would. */
    void dropFiles (const juce::StringArray& files);

    //==============================================================================
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell (int row, int columnId, bool isRowSelected,
                                              juce::Component* existingComponentToUpdate) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void resized() override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    bool isCellReadOnly (int row, int columnId) const;
    const IndexItem* rowItem (int row) const;

    GridWorkspace& workspace;
    CDItem& project;
    std::unique_ptr<CustomGrid> grid;
    int dropRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomGridModel)
};

} // namespace vantrell
