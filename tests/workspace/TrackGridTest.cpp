/*
 * Tests the track grid's cells, selection, context menu and drag and drop against a GridHost that
 * stands in for the workspace. GridHost owns the project, undo manager, scripted interaction and
 * session the grid edits, and it records what the grid tells it: seeks, total length and
 * files-added calls. Tests set its lock, playing flag and settings, then call refreshGrid so that
 * the cells pick up the change. The TrackGrid fixture puts the host in a real window, loads three
 * CD-format tones, and works the cells by focus and typing, synthetic mouse events and direct
 * calls to the grid's drag methods. The checks read grid row r against project.rows[r - 1], with
 * row 0 being the project's first row.
 */
#include "gui_support/GuiTestSupport.h"
#include "import/AudioFileImport.h"
#include "support/AudioFixtures.h"
#include "support/ScriptedInteraction.h"
#include "workspace/CustomGridModel.h"
#include "workspace/TableEditor.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** A workspace around the real grid whose lock, playing state and settings a test sets. */
class GridHost final : public juce::Component,
                       public GridWorkspace,
                       public ProjectView,
                       public juce::DragAndDropContainer
{
public:
    GridHost()
    {
        // The project is reset before the grid is built on it.
        project.reset();
        grid = std::make_unique<CustomGridModel> (*this, project);
        addAndMakeVisible (*grid);
        setWantsKeyboardFocus (true);
    }

    // Clears the history while session and grid still exist. Members are destroyed in reverse
    // order, so grid and session go before undoManager and its stored actions.
    ~GridHost() override { undoManager.clearUndoHistory(); }

    void resized() override { grid->setBounds (getLocalBounds()); }

    ProjectSession& getSession() override { return session; }
    MasterType getMasterType() const override { return masterType; }
    bool isEditingLocked() const override { return locked; }
    bool isPlaying() const override { return playing; }
    // Every position counts as outside the selected row.
    bool isPositionOutsideSelectedRow (int) const override { return true; }
    // Each seek is recorded so that tests can read the last position, in seconds.
    void seekTo (double seconds) override { seeks.add (seconds); }
    void showTotalLength (CDDuration total) override { totalLength = total; }

    int readIntSetting (SettingID id) const override
    {
        // Settings a test has not set fall back to their defaults; tests set them by key, such as
        // "incISRC" and "defaultpause".
        return settings.getWithDefault (getSettingKey (id), getSettingDefault (id));
    }

    void filesAdded() override { ++filesAddedCalls; }
    juce::DragAndDropContainer& getDragContainer() override { return *this; }
    void takeKeyboardFocus() override { grabKeyboardFocus(); }

    void refreshProject() override
    {
        // Lays the project out again before refreshing, so that rows added to the project
        // directly, as a test does with dataRows, appear.
        grid->layoutProject();
        grid->refreshGrid();
    }

    void loadTimeline() override {}
    void refreshHeaderFields (bool) override {}

    CDItem project;
    juce::UndoManager undoManager;
    ScriptedInteraction ui;
    // Built from project, undoManager, this host and ui, so all of these are declared above it;
    // the grid, declared after, is built in the constructor body.
    ProjectSession session { project, undoManager, *this, ui };
    std::unique_ptr<CustomGridModel> grid;

    MasterType masterType = MasterType::individualFiles;
    bool locked = false, playing = false;
    juce::NamedValueSet settings;
    juce::Array<double> seeks;
    CDDuration totalLength;
    int filesAddedCalls = 0;
};

void pump() { pumpMessages (20); }

// A single-click event at the target's centre, with the target as both event component and
// originator and the press at the same place and time.
juce::MouseEvent mouseEvent (juce::Component& target, juce::ModifierKeys mods, bool dragged = false)
{
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             centre,
             mods,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &target,
             &target,
             now,
             centre,
             now,
             1,
             dragged };
}

class TrackGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window owns the host through setContentOwned; host stays a raw pointer that is valid
        // only while the window lives.
        window = std::make_unique<juce::DocumentWindow> ("grid", juce::Colours::grey, 0);
        host = new GridHost();
        host->setSize (700, 500);
        window->setContentOwned (host, true);
        window->setVisible (true);
        activate (*window);
    }

    void TearDown() override
    {
        // Deleting the window deletes the host, and the pump lets messages it posted run before
        // the next test starts.
        window = nullptr;
        pump();
    }

    /** Three tracks from CD-format files: a.wav, b.wav, c.wav with pauses of 150 frames. */
    void loadThreeTracks()
    {
        // Written in the order c, a, b, yet the grid lists them as a, b, c. At 588 samples per
        // frame they are 300, 1000 and 500 frames, each with a 150-frame pause, so there are 6
        // rows and 150 + 1000 + 150 + 500 + 150 + 300 = 2250 frames in all.
        const juce::Array<juce::File> files { makeCDTone (folder / "c.wav", 588 * 300),
                                              makeCDTone (folder / "a.wav", 588 * 1000),
                                              makeCDTone (folder / "b.wav", 588 * 500) };
        host->ui.answer ("Yes").answer ("OK");
        // Appends after the existing rows; the two answers cover the boxes the import shows.
        ASSERT_TRUE (importFiles (host->session, files, host->project.rowCount(), { 150, 0 }));
        // Cleared so that the transcript checks in each test see only the boxes that test causes.
        host->ui.boxes.clear();
        pump();
    }

    CustomGridModel& model() { return *host->grid; }

    TableEditor& cell (int row, int columnId)
    {
        // getCellComponent takes the column before the row. It throws rather than asserting
        // because the helper must return a reference.
        auto* editor = dynamic_cast<TableEditor*> (model().getGrid().getCellComponent (columnId, row));
        if (editor == nullptr)
            throw std::runtime_error ("no cell at row " + std::to_string (row) + ", column "
                                      + std::to_string (columnId));

        return *editor;
    }

    /** Types into a cell as the customer does: focus in, new text, focus out. */
    void type (int row, int columnId, const juce::String& text)
    {
        auto& editor = cell (row, columnId);
        // The cell must hold the focus, or the typed text would go elsewhere.
        focus (editor);
        ASSERT_TRUE (editor.hasKeyboardFocus (false));
        // Selecting everything first makes the typed text replace the old value.
        editor.selectAll();
        typeText (editor, text);
        // Moving the focus away is what commits the edit, the way leaving the cell does for the
        // customer.
        host->grabKeyboardFocus();
        pump();
    }

    /** Press and release on a handle cell, as a click selects a row. */
    void press (int row, int columnId = CustomGridModel::trackColumn)
    {
        auto& handle = cell (row, columnId);
        // Only a press, with no release; test PressSelectsTheTrackReleaseTheRowAndMovesThePosition
        // shows that the release changes the selection.
        handle.mouseDown (mouseEvent (handle, juce::ModifierKeys::leftButtonModifier));
    }

    juce::Point<int> upperHalfOf (int row)
    {
        const auto area = model().getGrid().getRowPosition (row, true);
        // The centre moved up by a quarter of the row's height, so the point lies a quarter of the
        // way down the row, in grid coordinates.
        return area.getCentre().translated (0, -area.getHeight() / 4);
    }

    juce::StringArray isrcs()
    {
        juce::StringArray result;

        // One entry per grid row, in row order, blanks included.
        for (int r = 0; r < host->project.rowCount(); ++r)
            result.add (host->project.getRow (r)->isrc);

        return result;
    }

    TemporaryFolder folder;
    std::unique_ptr<juce::DocumentWindow> window;
    GridHost* host = nullptr;
};
} // namespace

TEST_F (TrackGrid, ShowsTheProjectWithTheColumnsAndCellRules)
{
    EXPECT_EQ (model().getGrid().getNumRows(), 0) << "only row 0: an empty table";

    auto& header = model().getGrid().getHeader();
    // Counts only visible columns, so the ids skip from 1 to 5.
    ASSERT_EQ (header.getNumColumns (true), 6);
    const juce::StringArray names {
        "Track", "Duration", "File Name", "ISRC Code", "Song Title (for CD-Text)", "Performer (for CD-Text)"
    };
    const int ids[] { 1, 5, 6, 7, 8, 9 };
    const int widths[] { 45, 65, 104, 104, 120, 120 };

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (header.getColumnIdOfIndex (i, true), ids[i]);
        EXPECT_EQ (header.getColumnName (ids[i]), names[i]);
        EXPECT_EQ (header.getColumnWidth (ids[i]), widths[i]);
    }

    loadThreeTracks();
    ASSERT_EQ (model().getGrid().getNumRows(), 6);

    // Track numbers only on a track's first row; row 0 shows track 1.
    const juce::StringArray tracks { "1", "", "2", "", "3", "" };
    const juce::StringArray titles { "", "a", "", "b", "", "c" };

    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (cell (r, CustomGridModel::trackColumn).getText(), tracks[r]) << r;
        EXPECT_EQ (cell (r, CustomGridModel::titleColumn).getText(), titles[r]) << r;
    }

    // Durations read minutes:seconds:frames: 150 frames is 2 s, so "00:02:00"; 1000 frames is 13 s
    // plus 25 frames, so "00:13:25".
    EXPECT_EQ (cell (0, CustomGridModel::durationColumn).getText(), "00:02:00");
    EXPECT_EQ (cell (1, CustomGridModel::durationColumn).getText(), "00:13:25");
    EXPECT_EQ (cell (1, CustomGridModel::fileNameColumn).getText(), "a.wav");
    EXPECT_EQ (host->totalLength.getTotalFrames(), 150 + 1000 + 150 + 500 + 150 + 300);

    // Editable: row 0's ISRC, a track's first row's ISRC, index-1 titles and performers.
    struct Rule
    {
        int row, column;
        bool readOnly;
    };
    // ISRC cells are editable on row 0 and on each track's first row; title and performer cells
    // only on index-1 rows; Track, Duration and File Name never.
    const Rule rules[] { { 0, 7, false }, { 1, 7, true },  { 2, 7, false }, { 3, 7, true },
                         { 0, 8, true },  { 1, 8, false }, { 2, 8, true },  { 0, 9, true },
                         { 1, 9, false }, { 1, 1, true },  { 1, 5, true },  { 1, 6, true } };

    for (auto& rule : rules)
    {
        auto& c = cell (rule.row, rule.column);
        EXPECT_EQ (c.isReadOnly(), rule.readOnly) << rule.row << "/" << rule.column;
        // Read-only cells point to the context menu and let the row show through; editable ones
        // are white with no tooltip.
        EXPECT_EQ (c.getTooltip(), rule.readOnly ? "Rightclick for menu" : "") << rule.row << "/" << rule.column;
        EXPECT_EQ (c.findColour (juce::TextEditor::backgroundColourId),
                   rule.readOnly ? juce::Colours::transparentBlack : juce::Colours::white);
    }

    // A misplaced code stays editable so that it can be cleared.
    host->project.rows[0]->isrc = "USRC12400001";
    model().refreshGrid();
    EXPECT_FALSE (cell (1, 7).isReadOnly());
}

TEST_F (TrackGrid, LockedCellsAreReadOnlyAndExplainThemselves)
{
    loadThreeTracks();
    // Setting the flag alone changes nothing until refreshGrid rebuilds the cells.
    host->locked = true;
    model().refreshGrid();

    for (int r = 0; r < 6; ++r)
        for (auto column : { 1, 5, 6, 7, 8, 9 })
            EXPECT_TRUE (cell (r, column).isReadOnly()) << r << "/" << column;

    // Locked cells show their full value in the tooltip, with the duration also given in frames.
    EXPECT_EQ (cell (1, 5).getTooltip(), "00:13:25 (1000 frames)");
    EXPECT_EQ (cell (2, 1).getTooltip(), "Track 2");
    EXPECT_EQ (cell (1, 7).getTooltip(), "ISRC code of the track (must be on the first index of a track)");
    EXPECT_EQ (cell (1, 8).getTooltip(), "a");
    EXPECT_EQ (cell (1, 9).getTooltip(), "CD Text track performer (must be on index 1 of a track)");

    // A press selects just the row; nothing can be dropped; the context menu does not open.
    press (3);
    EXPECT_EQ (model().getGrid().getNumSelectedRows(), 1);
    // Drag descriptions list rows counting from one, so "4" is grid row 3.
    EXPECT_FALSE (model().getGrid().isInterestedInDragSource ({ "4", &model().getGrid(), {} }));
    host->locked = false;
    host->playing = true;
    model().refreshGrid();
    EXPECT_TRUE (cell (1, 8).isReadOnly()) << "playing locks too";
}

TEST_F (TrackGrid, IsrcCellNormalisesAndNumbersAllTracks)
{
    loadThreeTracks();
    // With this value, the codes the next tracks receive go up by 10 each (00001, 00011, 00021).
    host->settings.set ("incISRC", 2);

    host->ui.answer ("Yes");
    // Lower case and dashes are normalised away, and the "Yes" applies the code to every track's
    // first row, 0, 2 and 4.
    type (0, CustomGridModel::isrcColumn, "us-rc1-24-00001");
    EXPECT_EQ (host->ui.transcript(), juce::StringArray ("|Apply incrementing ISRC for all tracks?"));
    EXPECT_EQ (isrcs(), juce::StringArray ({ "USRC12400001", "", "USRC12400011", "", "USRC12400021", "" }));
    EXPECT_EQ (cell (0, 7).getText(), "USRC12400001");
    EXPECT_EQ (cell (2, 7).getText(), "USRC12400011");

    // A blank inside is refused and the cell shows the stored code again.
    host->ui.answer ("OK");
    type (2, CustomGridModel::isrcColumn, "USRC1 2400011");
    // Index 1 of the transcript, because index 0 is the question from the first edit.
    EXPECT_TRUE (host->ui.transcript()[1].startsWith ("Error!|Invalid ISRC format, use CCXXXYYNNNNN"));
    EXPECT_EQ (cell (2, 7).getText(), "USRC12400011");
    EXPECT_EQ (host->project.rows[1]->isrc, "USRC12400011");

    // Leaving a cell without changing it makes no undo step.
    host->undoManager.clearUndoHistory();
    // Typing the stored value again is compared with it and dropped, so no undo step is added.
    type (2, CustomGridModel::isrcColumn, "USRC12400011");
    EXPECT_FALSE (host->undoManager.canUndo());
}

TEST_F (TrackGrid, TitleAndPerformerCellsKeepTheirLimits)
{
    loadThreeTracks();

    // 160 characters is the limit and still accepted; a single undo step records the edit.
    type (1, CustomGridModel::titleColumn, juce::String::repeatedString ("t", 160));
    EXPECT_EQ (host->project.rows[0]->title.length(), 160);
    EXPECT_EQ (host->undoManager.getUndoDescription(), "Change CD text title data");

    host->ui.answer ("OK").answer ("OK");
    // Both refused edits below show an error box answered "OK", and the cell goes back to "b".
    type (3, CustomGridModel::titleColumn, juce::String::repeatedString ("t", 161));
    // Text with characters outside ISO 8859-1, the range the error names.
    type (3, CustomGridModel::titleColumn, juce::CharPointer_UTF8 ("\xe2\x80\x9cquoted\xe2\x80\x9d"));
    EXPECT_EQ (host->ui.transcript(), juce::StringArray ({ "Error!|Expression too long, 160 characters allowed.",
                                                           "Error!|Only ISO 8859-1 characters accepted." }));
    EXPECT_EQ (cell (3, 8).getText(), "b");

    host->ui.answer ("Yes");
    // The "Yes" to applying it for all tracks fills every index-1 row and also sets the disc
    // performer.
    type (1, CustomGridModel::performerColumn, "Band");
    EXPECT_EQ (host->ui.transcript()[2], "|Apply this performer name for all tracks?");
    EXPECT_EQ (cell (5, 9).getText(), "Band");
    EXPECT_EQ (host->project.discPerformer, "Band");

    // The whole apply-to-all change is one undo step.
    EXPECT_TRUE (host->undoManager.undo());
    EXPECT_EQ (cell (5, 9).getText(), "");
    EXPECT_EQ (cell (1, 9).getText(), "");
}

TEST_F (TrackGrid, DraggingTrackOneBelowTrackTwoAndBack)
{
    loadThreeTracks();
    host->project.firstRow->isrc = "USRC12400001";
    host->project.rows[1]->isrc = "USRC12400002";
    model().refreshGrid();
    auto& grid = model().getGrid();

    // A press on a handle selects the whole track; the drag is tagged with the rows.
    press (1);
    EXPECT_EQ (grid.getNumSelectedRows(), 2);
    EXPECT_EQ (model().getDragSourceDescription (grid.getSelectedRows()).toString(), "1 2");

    const juce::DragAndDropTarget::SourceDetails drag ("1 2", &grid, {});
    ASSERT_TRUE (grid.isInterestedInDragSource (drag));

    // Over the middle of track 2 the marker stays at the last boundary crossed.
    grid.itemDragMove ({ "1 2", &grid, upperHalfOf (2) });
    EXPECT_EQ (model().getDropRow(), 2);
    grid.itemDragMove ({ "1 2", &grid, upperHalfOf (3) });
    EXPECT_EQ (model().getDropRow(), 2);
    grid.itemDragMove ({ "1 2", &grid, upperHalfOf (4) });
    EXPECT_EQ (model().getDropRow(), 4);

    grid.itemDropped ({ "1 2", &grid, upperHalfOf (4) });
    pump();
    // The drop clears the marker, which -1 stands for.
    EXPECT_EQ (model().getDropRow(), -1);

    // Track 2 leads now: its ISRC on row 0 and its short pause gone; old track 1 got a pause
    // carrying its ISRC.
    const juce::StringArray tracks { "1", "", "2", "", "3", "" };
    const juce::StringArray titles { "", "b", "", "a", "", "c" };

    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (cell (r, 1).getText(), tracks[r]) << r;
        EXPECT_EQ (cell (r, 8).getText(), titles[r]) << r;
    }

    // The ISRC follows each track's first row: b's code moves to row 0 and a's onto the pause row
    // it now has.
    EXPECT_EQ (isrcs(), juce::StringArray ({ "USRC12400002", "", "USRC12400001", "", "", "" }));
    EXPECT_EQ (host->undoManager.getUndoDescription(), "Drop tracks");
    // After the drop the moved index row, a's at row 3, is selected.
    EXPECT_EQ (grid.getSelectedRow (0), 3);

    // And back: track 2 (now a) before row 0.
    press (3);
    EXPECT_EQ (grid.getNumSelectedRows(), 2);
    grid.itemDragMove ({ "3 4", &grid, upperHalfOf (0) });
    EXPECT_EQ (model().getDropRow(), 0);
    grid.itemDropped ({ "3 4", &grid, upperHalfOf (0) });
    pump();

    EXPECT_EQ (isrcs(), juce::StringArray ({ "USRC12400001", "", "USRC12400002", "", "", "" }));
    EXPECT_EQ (cell (1, 8).getText(), "a");
    EXPECT_EQ (cell (3, 8).getText(), "b");

    // One undo each.
    EXPECT_TRUE (host->undoManager.undo());
    EXPECT_EQ (cell (1, 8).getText(), "b");
    EXPECT_TRUE (host->undoManager.undo());
    EXPECT_EQ (cell (1, 8).getText(), "a");
    EXPECT_EQ (isrcs(), juce::StringArray ({ "USRC12400001", "", "USRC12400002", "", "", "" }));
}

TEST_F (TrackGrid, ContextMenuDeletesATrack)
{
    loadThreeTracks();
    host->settings.set ("defaultpause", 0);

    // Selects track 2, rows 2 and 3.
    press (2);
    auto enabled = [this] (int itemId) {
        // The menu is built afresh for each query, so it reflects the current selection.
        const auto menu = model().createContextMenu();

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == itemId)
                return it.getItem().isEnabled;

        return false;
    };

    EXPECT_TRUE (enabled (CustomGridModel::deleteTrackItem));
    // Adding track spacing is offered only to a track without a pause.
    EXPECT_FALSE (enabled (CustomGridModel::addTrackSpacingItem)) << "track 2 has a pause";

    host->ui.answer ("Yes");
    model().performContextMenuItem (CustomGridModel::deleteTrackItem);
    EXPECT_EQ (host->ui.transcript(), juce::StringArray ("|Are you sure you want\n\nto delete track 2?"));
    // Deleting track 2 removes its pause and index rows, 6 to 4, so c moves up to row 3.
    EXPECT_EQ (model().getGrid().getNumRows(), 4);
    EXPECT_EQ (cell (3, 8).getText(), "c");

    EXPECT_TRUE (host->undoManager.undo());
    EXPECT_EQ (model().getGrid().getNumRows(), 6);
    EXPECT_EQ (cell (3, 8).getText(), "b");
}

TEST_F (TrackGrid, ContextMenuAddsTrackSpacingWithTheIsrc)
{
    const juce::Array<juce::File> files { makeCDTone (folder / "a.wav", 588 * 400),
                                          makeCDTone (folder / "b.wav", 588 * 400) };
    // "No" to the question the import shows and "OK" to the next box; with the pause lengths given
    // as 0, the two files give row 0 plus two index rows.
    host->ui.answer ("No").answer ("OK");
    ASSERT_TRUE (importFiles (host->session, files, 1, { 0, 0 }));
    host->project.rows[1]->isrc = "USRC12400002";
    model().refreshGrid();

    press (2);
    // The press selects the whole track, and selectRow narrows the selection back to row 2 before
    // the menu item runs.
    model().getGrid().selectRow (2);
    ASSERT_EQ (model().getSelectedRow(), 2);
    model().performContextMenuItem (CustomGridModel::addTrackSpacingItem);

    // A 150-frame pause row ("00:02:00") now sits at row 2 and takes b's ISRC off its index row,
    // now row 3.
    ASSERT_EQ (model().getGrid().getNumRows(), 4);
    EXPECT_EQ (cell (2, 1).getText(), "2");
    EXPECT_EQ (cell (2, 5).getText(), "00:02:00");
    EXPECT_EQ (cell (2, 7).getText(), "USRC12400002");
    EXPECT_EQ (cell (3, 7).getText(), "");
    EXPECT_EQ (host->undoManager.getUndoDescription(), "Insert pause");
}

TEST_F (TrackGrid, AudioFilesDroppedFromTheDesktopGoInAtTheMarker)
{
    loadThreeTracks();
    const auto dropped = makeCDTone (folder / "z.wav", 588 * 200);
    auto& grid = model().getGrid();
    const juce::StringArray files { dropped.getFullPathName(), (folder / "notes.txt").getFullPathName() };

    // A drag qualifies while at least one of its files is audio; a text file alone does not.
    ASSERT_TRUE (grid.isInterestedInFileDrag (files));
    EXPECT_FALSE (grid.isInterestedInFileDrag ({ (folder / "notes.txt").getFullPathName() }));

    const auto position = upperHalfOf (2);
    grid.fileDragMove (files, position.x, position.y);
    // The point a quarter of the way down row 2 marks row 2, so z goes in as track 2.
    EXPECT_EQ (model().getDropRow(), 2);

    host->ui.answer ("Yes").answer ("OK");
    grid.filesDropped (files, position.x, position.y);
    pump();

    EXPECT_EQ (host->ui.transcript().size(), 2) << host->ui.transcript().joinIntoString ("\n");
    // One call for the whole drop, and the transcript holds only the two answered boxes, so the
    // text file raises no box.
    EXPECT_EQ (host->filesAddedCalls, 1);
    // z comes in with its own pause row, so 8 rows.
    const juce::StringArray titles { "", "a", "", "z", "", "b", "", "c" };

    for (int r = 0; r < 8; ++r)
        EXPECT_EQ (cell (r, 8).getText(), titles[r]) << r;

    // The whole drop is one undo step.
    EXPECT_EQ (host->undoManager.getUndoDescription(), "Add file(s)");
    EXPECT_TRUE (host->undoManager.undo());
    EXPECT_EQ (grid.getNumRows(), 6);
}

TEST_F (TrackGrid, PressSelectsTheTrackReleaseTheRowAndMovesThePosition)
{
    loadThreeTracks();
    auto& grid = model().getGrid();
    auto& handle = cell (3, CustomGridModel::durationColumn);

    handle.mouseDown (mouseEvent (handle, juce::ModifierKeys::leftButtonModifier));
    // A press on a non-Track cell still selects the whole track: rows 2 and 3.
    EXPECT_EQ (grid.getNumSelectedRows(), 2);
    EXPECT_TRUE (grid.isRowSelected (2) && grid.isRowSelected (3));

    // The release narrows the selection to the pressed row.
    handle.mouseUp (mouseEvent (handle, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (grid.getNumSelectedRows(), 1);
    EXPECT_EQ (grid.getSelectedRow (0), 3);

    // The selection moves the playback position to the row's start, in seconds.
    ASSERT_FALSE (host->seeks.isEmpty());
    // Row 3 starts after 150 + 1000 + 150 = 1300 frames, which at 75 frames a second is 17.33 s.
    EXPECT_DOUBLE_EQ (host->seeks.getLast(), (150 + 1000 + 150) / 75.0);

    // While playing, a selection jumps to the start of the selected row.
    host->playing = true;
    model().selectRow (5, true);
    EXPECT_DOUBLE_EQ (host->seeks.getLast(), -1.0);
}

TEST_F (TrackGrid, RowBackgroundsAndTheDropMarker)
{
    loadThreeTracks();
    IndexItem data;
    data.index = 1;
    data.length = CDDuration (9000);
    // Adds a 9000-frame data row directly to the project; refreshProject must lay it out before
    // the grid shows 7 rows.
    host->project.dataRows.push_back (makeRow (data));
    host->refreshProject();
    auto& grid = model().getGrid();
    ASSERT_EQ (grid.getNumRows(), 7);

    // The Track column's cells are transparent: the row background shows through.
    const auto insideRow = [&] (int row, int dy) {
        const auto area = grid.getRowPosition (row, true);
        // x is 30 px into the row, inside the 45-px Track column, whose cells are transparent; a
        // negative dy counts up from the row's bottom, so -1 is its last pixel row.
        return juce::Point<int> (area.getX() + 30, dy >= 0 ? area.getY() + dy : area.getBottom() + dy);
    };
    const auto colourAt = [&] (juce::Point<int> p) { return pixelOf (grid, p.x, p.y); };

    EXPECT_EQ (colourAt (insideRow (1, 8)), juce::Colour (0xffcccccc));
    EXPECT_EQ (colourAt (insideRow (6, 8)), juce::Colour (0xffeeffee));
    // The data track takes the next number after the three audio tracks.
    EXPECT_EQ (cell (6, 1).getText(), "4") << "the data track's number on its first row";

    // Below the last audio row the marker runs along that row's bottom.
    grid.itemDragMove ({ "1 2", &grid, insideRow (6, 8) });
    EXPECT_EQ (model().getDropRow(), 6);
    EXPECT_EQ (colourAt (insideRow (5, -1)), juce::Colour (0xffff0000));
    EXPECT_EQ (colourAt (insideRow (5, 8)), juce::Colour (0xffcccccc));

    // At a track boundary it runs along the top of the track's first row.
    grid.itemDragMove ({ "1 2", &grid, upperHalfOf (4) });
    EXPECT_EQ (model().getDropRow(), 4);
    EXPECT_EQ (colourAt (insideRow (4, 0)), juce::Colour (0xffff0000));
    // Only one marker is drawn at a time: moving to row 4 clears the one at row 5.
    EXPECT_NE (colourAt (insideRow (5, -1)), juce::Colour (0xffff0000));

    // Leaving the grid clears the drop row and the marker with it.
    grid.itemDragExit ({ "1 2", &grid, {} });
    EXPECT_EQ (model().getDropRow(), -1);
    EXPECT_EQ (colourAt (insideRow (4, 0)), juce::Colour (0xffcccccc));
}
