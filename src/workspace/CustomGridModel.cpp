/*
 * Owns the track table, gives it rows and cells, and turns edits, menu choices and drops into
 * session changes. The table lists the project's rowCount audio rows, followed by its dataRows.
 * Only audio rows can be edited, reordered or carry a drop marker. Each cell is a TableEditor that
 * is reused and restyled on refresh, and its edits come back through commitCell. CustomGrid moves
 * dropRow during drags and paintRowBackground draws it. The drop handlers read dropRow, then reset
 * it to -1.
 */
#include "workspace/CustomGridModel.h"

#include "import/AudioFileImport.h"
#include "project/ProjectEditing.h"
#include "project/TrackDataEditing.h"
#include "project/TrackDrop.h"
#include "workspace/TableEditor.h"

namespace vantrell
{

namespace
{
const juce::Colour editableOutline (0xffadd8e6);
const juce::Colour audioRowBackground (0xffcccccc);
const juce::Colour dataRowBackground (0xffeeffee);
const juce::Colour dropMarker (0xffff0000);
// Every column can be shown, resized, dragged and toggled from the header menu. getTableLayout and
// restoreTableLayout carry that arrangement.
constexpr int columnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                            | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;

/** What a cell shows and what it says when hovered. */
struct CellText
{
    juce::String text, hover;
};

CellText trackDataText (const juce::String& value, const char* hoverWhenEmpty, bool isDataRow)
{
    // On data rows the hover text is always empty. On audio rows an empty value falls back to the
    // hint, so the hover says where the value belongs.
    if (isDataRow)
        return { value, {} };

    return { value, value.isNotEmpty() ? value : juce::String (hoverWhenEmpty) };
}
} // namespace

CustomGridModel::CustomGridModel (GridWorkspace& ws, CDItem& p) : workspace (ws), project (p)
{
    // The grid keeps references to this model and to project, so it is made once both members are
    // set.
    grid = std::make_unique<CustomGrid> (*this, project);
    addAndMakeVisible (*grid);

    auto& header = grid->getHeader();
    header.addColumn ("Track", trackColumn, 45, 50, 400, columnFlags);
    header.addColumn ("Duration", durationColumn, 65, 50, 400, columnFlags);

    // The file-name column exists only for individual-files masters, and this is decided once, at
    // construction.
    if (workspace.getMasterType() == MasterType::individualFiles)
        header.addColumn ("File Name", fileNameColumn, 104, 50, 400, columnFlags);

    header.addColumn ("ISRC Code", isrcColumn, 104, 50, 400, columnFlags);
    header.addColumn ("Song Title (for CD-Text)", titleColumn, 120, 50, 400, columnFlags);
    header.addColumn ("Performer (for CD-Text)", performerColumn, 120, 50, 400, columnFlags);
}

CustomGridModel::~CustomGridModel()
{
    // The cells listen to this model and refer to the grid: they go first.
    grid = nullptr;
}

//==============================================================================
int CustomGridModel::getSelectedRow() const { return grid->getSelectedRow (0); }

// false lets the table scroll the row into view; deselectOthers decides whether the existing
// selection stays.
void CustomGridModel::selectRow (int row, bool deselectOthers) { grid->selectRow (row, false, deselectOthers); }

void CustomGridModel::refreshGrid()
{
    grid->updateContent();
    grid->repaint();
}

juce::String CustomGridModel::getTableLayout() const { return grid->getHeader().toString(); }

void CustomGridModel::restoreTableLayout (const juce::String& layout) { grid->getHeader().restoreFromString (layout); }

void CustomGridModel::layoutProject() { workspace.showTotalLength (project.layoutProject()); }

void CustomGridModel::setDropRow (int row)
{
    // Repaints only on an actual change, since drag moves call this for every pointer movement.
    if (row != dropRow)
    {
        dropRow = row;
        grid->repaint();
    }
}

// Editing is blocked by the workspace's lock and also while playback runs.
bool CustomGridModel::isLocked() const { return workspace.isEditingLocked() || workspace.isPlaying(); }

bool CustomGridModel::isFirstRowOfTrack (int row) const
{
    // Row 0 always starts a track. Any other row starts one when its track number differs from the
    // previous row's.
    return row == 0 || project.getPreviousRow (row)->track != project.getRow (row)->track;
}

const IndexItem* CustomGridModel::rowItem (int row) const
{
    const auto n = project.rowCount();

    // Indices past the audio rows address dataRows. Example: with n = 5, row 6 is dataRows[1], and
    // anything beyond the data rows gives null.
    if (row < n)
        return project.getRow (row);

    const auto dataIndex = (size_t) (row - n);
    return dataIndex < project.dataRows.size() ? project.dataRows[dataIndex].get() : nullptr;
}

//==============================================================================
int CustomGridModel::getNumRows()
{
    const auto n = project.rowCount();
    // With fewer than two audio rows the table is empty, data rows included. Example: n = 1 gives
    // 0 rows, while n = 3 with 2 data rows gives 5.
    return n < 2 ? 0 : n + (int) project.dataRows.size();
}

void CustomGridModel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool rowIsSelected)
{
    if (project.rows.empty() && project.dataRows.empty())
        return;

    const auto n = project.rowCount();

    if (rowIsSelected)
    {
        const auto highlight = getLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId);
        // Fills a vertical gradient from a much brighter highlight at the top to the plain
        // highlight at the bottom. A one-pixel lighter line then runs across the top.
        g.setGradientFill ({ highlight.brighter (1.0f), 1.0f, 1.0f, highlight, 1.0f, (float) height + 1.0f, false });
        g.fillRect (1, 1, width - 2, height - 2);
        g.setColour (highlight.brighter (0.5f));
        g.fillRect (1, 1, width - 2, 1);
    }
    else
    {
        g.fillAll (row < n ? audioRowBackground : dataRowBackground);
    }

    // Data rows never carry a drop marker.
    if (row >= n)
        return;

    g.setColour (dropMarker);

    // A marker before a row is a two-pixel line at its top. dropRow == n means after the last
    // audio row and is drawn at the bottom of row n - 1.
    if (row == dropRow)
        g.fillRect (0, 0, width, 2);

    if (dropRow == n && row == n - 1)
        g.fillRect (0, height - 2, width, 2);
}

bool CustomGridModel::isCellReadOnly (int row, int columnId) const
{
    // Data rows, and every row of a locked table, are read-only.
    if (isLocked() || row >= project.rowCount())
        return true;

    const auto& item = *project.getRow (row);

    switch (columnId)
    {
        // An ISRC can be typed on row 0, on the first row of each track, and on any row that
        // already holds one.
        case isrcColumn: return ! (row == 0 || isFirstRowOfTrack (row) || item.isrc.isNotEmpty());

        // Title and performer are never editable on row 0. Elsewhere they can be edited on rows
        // with index 1 or rows that already hold a value. Example: a row with index 2 and an empty
        // title is read-only.
        case titleColumn: return row == 0 || (item.index != 1 && item.title.isEmpty());

        case performerColumn: return row == 0 || (item.index != 1 && item.performer.isEmpty());

        default: return true;
    }
}

juce::Component* CustomGridModel::refreshComponentForCell (int row, int columnId, bool isRowSelected,
                                                           juce::Component* existingComponentToUpdate)
{
    // A reused TableEditor is kept; anything else is deleted and replaced, because the table owns
    // whatever this returns.
    auto* cell = dynamic_cast<TableEditor*> (existingComponentToUpdate);

    if (cell == nullptr)
    {
        delete existingComponentToUpdate;
        cell = new TableEditor (*grid, *this, project);
    }

    const auto* item = rowItem (row);

    // A row beyond both lists returns the cell without restyling it.
    if (item == nullptr)
        return cell;

    const auto n = project.rowCount();
    const auto isDataRow = row >= n;
    const auto readOnly = isCellReadOnly (row, columnId);
    const auto locked = isLocked();

    CellText content;

    switch (columnId)
    {
        case trackColumn:
        {
            // On audio rows the number appears only on a track's first row. Among data rows only
            // the first one, row n, shows it.
            const auto showsTrack = isDataRow ? row == n : isFirstRowOfTrack (row);

            if (showsTrack)
                content = { juce::String (item->track), "Track " + juce::String (item->track) };

            break;
        }

        case durationColumn:
            // The hover text adds the total frame count in parentheses.
            content = { item->length.toString(),
                        item->length.toString() + " (" + juce::String (item->length.getTotalFrames()) + " frames)" };
            break;

        case fileNameColumn: content = { item->fileName, item->fileName }; break;

        case isrcColumn:
            content =
                trackDataText (item->isrc, "ISRC code of the track (must be on the first index of a track)", isDataRow);
            break;

        case titleColumn:
            content = trackDataText (item->title, "CD Text track title (must be on index 1 of a track)", isDataRow);
            break;

        case performerColumn:
            content =
                trackDataText (item->performer, "CD Text track performer (must be on index 1 of a track)", isDataRow);
            break;

        default: break;
    }

    auto& lf = getLookAndFeel();
    const auto selectedOutline = lf.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // Read-only cells get no background or outline. Editable ones get an outline, in the highlight
    // colour when their row is selected.
    const auto outline =
        readOnly ? juce::Colours::transparentBlack : (isRowSelected ? selectedOutline : editableOutline);

    cell->setColour (juce::TextEditor::backgroundColourId,
                     readOnly ? juce::Colours::transparentBlack : juce::Colours::white);
    cell->setColour (juce::TextEditor::outlineColourId, outline);
    cell->setColour (juce::TextEditor::shadowColourId, outline);
    // Selected read-only cells take the menu's highlighted text colour, matching the gradient
    // painted behind them.
    cell->setColour (juce::TextEditor::textColourId, readOnly && isRowSelected
                                                         ? lf.findColour (juce::PopupMenu::highlightedTextColourId)
                                                         : lf.findColour (juce::TextEditor::textColourId));
    // A handle shows no text selection.
    cell->setColour (juce::TextEditor::highlightColourId,
                     readOnly ? juce::Colours::transparentBlack : lf.findColour (juce::TextEditor::highlightColourId));

    cell->setFont (juce::Font (14.0f, juce::Font::plain));
    cell->setText ({}, juce::dontSendNotification);
    cell->setText (content.text, juce::dontSendNotification);
    // Texts wider than their column show their beginning, not the end where the caret was.
    cell->setCaretPosition (0);
    // setColour does not recolour text that is already set, so the existing text is recoloured
    // here.
    cell->applyColourToAllText (cell->findColour (juce::TextEditor::textColourId));

    // When locked, the hover text explains the value. When unlocked, read-only cells point to the
    // context menu and editable ones show no tooltip.
    cell->setTooltip (locked ? content.hover : (readOnly ? juce::String ("Rightclick for menu") : juce::String()));

    cell->row = row;
    cell->columnId = columnId;
    cell->setReadOnly (readOnly);
    cell->setCaretVisible (! readOnly);
    cell->removeListener (this);
    cell->addListener (this);

    // Read-only cells show a dragging hand and editable ones an I-beam. Audio-CD masters and a
    // locked table use the normal pointer.
    const auto plainCursor = locked || workspace.getMasterType() == MasterType::audioCD;
    cell->setMouseCursor (plainCursor
                              ? juce::MouseCursor::NormalCursor
                              : (readOnly ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::IBeamCursor));
    return cell;
}

juce::var CustomGridModel::getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe)
{
    juce::String description;

    // Rows are listed one-based and separated by spaces. Example: rows 0 and 2 give "1 3".
    for (int i = 0; i < rowsToDescribe.size(); ++i)
        description << (rowsToDescribe[i] + 1) << ' ';

    return description.trim();
}

void CustomGridModel::selectedRowsChanged (int lastRowSelected)
{
    // Negative indices and data rows cause no seek.
    if (lastRowSelected < 0 || lastRowSelected >= project.rowCount())
        return;

    if (workspace.isPositionOutsideSelectedRow (lastRowSelected))
    {
        const auto start = project.getRow (lastRowSelected)->start.getTotalFrames();
        // While playing, -1.0 is passed instead of a time. Otherwise the row's start frames
        // divided by cd::framesPerSecond give seconds.
        workspace.seekTo (workspace.isPlaying() ? -1.0 : start / (double) cd::framesPerSecond);
    }
}

void CustomGridModel::resized() { grid->setBounds (getLocalBounds().reduced (2)); }

void CustomGridModel::textEditorReturnKeyPressed (juce::TextEditor&) { workspace.takeKeyboardFocus(); }

//==============================================================================
juce::PopupMenu CustomGridModel::createContextMenu() const
{
    const auto s = getSelectedRow();
    // Spacing can be added only on a track's first row when that row has index 1, and never on row
    // 0.
    const auto canAddSpacing =
        s > 0 && s < project.rowCount() && project.getRow (s)->index == 1 && isFirstRowOfTrack (s);

    juce::PopupMenu menu;
    menu.addItem (deleteTrackItem, "Delete Track");
    menu.addItem (addTrackSpacingItem, "Add Track Spacing", canAddSpacing);
    return menu;
}

void CustomGridModel::performContextMenuItem (int itemId)
{
    const auto s = getSelectedRow();

    if (project.rows.empty() && project.dataRows.empty())
        return;

    // With no selection, or while playback runs, the chosen action is dropped.
    if (s < 0 || workspace.isPlaying())
        return;

    if (itemId == deleteTrackItem)
        deleteTrack (workspace.getSession(), s);
    else if (itemId == addTrackSpacingItem)
        insertPause (workspace.getSession(), s, CDDuration (cd::standardPauseFrames));
}

void CustomGridModel::showContextMenu()
{
    // The menu appears only for individual-files masters on an unlocked table.
    if (isLocked() || workspace.getMasterType() != MasterType::individualFiles)
        return;

    // show() returns 0 when the menu is dismissed, and the if skips that case.
    if (const auto choice = createContextMenu().show())
        performContextMenuItem (choice);
}

void CustomGridModel::commitCell (TableEditor& cell)
{
    const auto text = cell.getText();

    // If the text is unchanged since the cell gained focus, nothing is committed and the grid is
    // not refreshed.
    if (text == cell.textOnFocus)
        return;

    auto& session = workspace.getSession();

    switch (cell.columnId)
    {
        case isrcColumn:
            // The increment used for following ISRCs comes from the incIsrc setting through
            // isrcStepForSetting.
            commitIsrc (session, cell.row, text, isrcStepForSetting (workspace.readIntSetting (SettingID::incIsrc)));
            break;

        case titleColumn: commitTrackTitle (session, cell.row, text); break;

        case performerColumn: commitTrackPerformer (session, cell.row, text); break;

        default: break;
    }

    // Refreshing after the commit shows the session's result in every affected cell.
    refreshGrid();
}

void CustomGridModel::dropSelectedRows()
{
    workspace.takeKeyboardFocus();

    TrackDrop drop;
    // firstRow is the first selected row, and rowCount is the number of selected rows.
    drop.firstRow = getSelectedRow();
    drop.rowCount = grid->getNumSelectedRows();
    drop.dropRow = dropRow;
    drop.defaultPause = workspace.readIntSetting (SettingID::defaultPause);

    const auto rowToSelect = dropTracks (workspace.getSession(), drop);
    // The marker is cleared whatever dropTracks did. A negative result refreshes nothing and keeps
    // the selection.
    setDropRow (-1);

    if (rowToSelect >= 0)
    {
        refreshGrid();
        selectRow (rowToSelect, true);
    }

    grid->repaint();
}

void CustomGridModel::dropFiles (const juce::StringArray& files)
{
    juce::Array<juce::File> chosen;

    for (auto& path : files)
        chosen.add (juce::File (path));

    // Nothing goes before row 0, the pause of the first track.
    const auto insertAt = dropRow < 0 ? project.rowCount() : juce::jmax (1, dropRow);
    setDropRow (-1);

    // filesAdded runs only when importFiles succeeds, but the grid refreshes either way.
    if (importFiles (workspace.getSession(), chosen, insertAt, workspace.getImportOptions()))
        workspace.filesAdded();

    refreshGrid();
}

} // namespace vantrell
