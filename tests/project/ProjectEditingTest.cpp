/*
 * Checks deleteTrack and insertPause run through a ProjectHarness session. Each first asks the
 * user or checks the row, then changes the rows as one undo step and lays the project out again;
 * undo restores the very same row objects. Shape lists (track, index, length) for row 0 and every
 * other row.
 */
#include "project/ProjectEditing.h"
#include "support/ProjectHarness.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

using Shape = std::vector<std::tuple<int, int, int>>;

namespace
{
/** Row 0, track 1 (index 1), track 2 (pause, index 1, index 2), track 3 (index 1). */
void threeTracks (ProjectHarness& h)
{
    // Rows 1 to 5: track 1, then track 2's pause (with an ISRC), its index 1 and index 2, then
    // track 3.
    h.add (1, 1, 1000, {}).title = "one";
    h.add (2, 0, 150, "USRC12400002");
    auto& two = h.add (2, 1, 2000);
    two.title = "two";
    two.fileOffset = CDDuration (7);
    two.fileName = "two.wav";
    h.add (2, 2, 500);
    h.add (3, 1, 3000);
}
} // namespace

TEST (ProjectEditing, DeleteTrackRemovesAllItsRowsAsOneUndoStep)
{
    ProjectHarness h;
    threeTracks (h);
    const auto before = h.shape();
    const RowList rowObjects = h.project.rows;

    h.ui.answer ("Yes");
    // Row 3 lies in track 2, so all three rows of track 2 go, and track 3 becomes track 2.
    EXPECT_TRUE (deleteTrack (h.session, 3));
    EXPECT_EQ (h.ui.transcript(), juce::StringArray ({ "|Are you sure you want\n\nto delete track 2?" }));
    EXPECT_EQ (h.shape(), (Shape { { 1, 0, 150 }, { 1, 1, 1000 }, { 2, 1, 3000 } }));
    EXPECT_EQ (h.undoManager.getUndoDescription(), "Delete audio track");
    // The layout runs after the deletion: the end marker follows the remaining 150 + 1000 + 3000
    // frames.
    EXPECT_EQ (h.project.endMarker->start.getTotalFrames(), 150 + 1000 + 3000);

    EXPECT_TRUE (h.undoManager.undo());
    EXPECT_EQ (h.shape(), before);
    EXPECT_EQ (h.project.rows, rowObjects) << "undo puts back the very row objects";
    EXPECT_EQ (h.project.rows[1]->isrc, "USRC12400002");
    EXPECT_EQ (h.project.rows[2]->title, "two");
    EXPECT_EQ (h.project.rows[2]->fileOffset.getTotalFrames(), 7);

    EXPECT_TRUE (h.undoManager.redo());
    EXPECT_EQ (h.shape(), (Shape { { 1, 0, 150 }, { 1, 1, 1000 }, { 2, 1, 3000 } }));
}

TEST (ProjectEditing, DecliningADeletionChangesNothing)
{
    ProjectHarness h;
    threeTracks (h);
    const RowList rowObjects = h.project.rows;

    h.ui.answer ("No");
    EXPECT_FALSE (deleteTrack (h.session, 1));
    EXPECT_EQ (h.project.rows, rowObjects);
    // Declining leaves no undo step behind.
    EXPECT_FALSE (h.undoManager.canUndo());
}

TEST (ProjectEditing, DeletingTheLastTrackMovesTheLeadOut)
{
    ProjectHarness h;
    threeTracks (h);
    h.ui.answer ("Yes");
    // Row 5 is track 3; without it, the lead-out follows track 2's index 2 at 150 + 1000 + 150 +
    // 2000 + 500 = 3800.
    EXPECT_TRUE (deleteTrack (h.session, 5));
    EXPECT_EQ (h.project.audioLeadOutMarker->start.getTotalFrames(), 150 + 1000 + 150 + 2000 + 500);
}

// Row number 2, one past the only audio row, names the data track; deleting it also clears the
// audio lead-out and data lead-in gaps, so the end marker falls back to 1150.
TEST (ProjectEditing, DeletingTheDataTrackRemovesTheDataSessionInOneStep)
{
    ProjectHarness h;
    h.add (1, 1, 1000);
    h.project.audioLeadOutMarker->length = CDDuration (11400);
    h.project.dataLeadInMarker->length = CDDuration (6750);
    IndexItem data;
    data.index = 1;
    data.length = CDDuration (9000);
    h.project.dataRows.push_back (makeRow (data));
    const auto withData = h.project.layoutProject().getTotalFrames();
    EXPECT_EQ (withData, 1150 + 11400 + 6750 + 9000);

    h.ui.answer ("Yes");
    EXPECT_TRUE (deleteTrack (h.session, 2));
    EXPECT_EQ (h.ui.transcript(), juce::StringArray ({ "|Are you sure you want\n\nto delete track 2?" }));
    EXPECT_TRUE (h.project.dataRows.empty());
    EXPECT_EQ (h.project.endMarker->start.getTotalFrames(), 1150);
    EXPECT_EQ (h.undoManager.getUndoDescription(), "Delete data track");

    EXPECT_TRUE (h.undoManager.undo());
    EXPECT_EQ (h.project.dataRows.size(), 1u);
    EXPECT_EQ (h.project.audioLeadOutMarker->length.getTotalFrames(), 11400);
    EXPECT_EQ (h.project.dataLeadInMarker->length.getTotalFrames(), 6750);
    EXPECT_EQ (h.project.endMarker->start.getTotalFrames(), withData);
    EXPECT_FALSE (h.undoManager.canUndo()) << "all three changes were one step";
}

TEST (ProjectEditing, InsertPauseMovesTheIsrcToThePause)
{
    ProjectHarness h;
    threeTracks (h);
    h.project.rows[4]->isrc = "USRC12400003";

    // Row 5 is track 3's index 1; the new pause goes before it as track 3, index 0.
    EXPECT_TRUE (insertPause (h.session, 5, CDDuration (150)));
    EXPECT_EQ (h.shape(), (Shape { { 1, 0, 150 },
                                   { 1, 1, 1000 },
                                   { 2, 0, 150 },
                                   { 2, 1, 2000 },
                                   { 2, 2, 500 },
                                   { 3, 0, 150 },
                                   { 3, 1, 3000 } }));
    // The ISRC moves to the pause, and the track's row becomes a new object without it, so undo
    // finds the original object still holding the ISRC.
    EXPECT_EQ (h.project.rows[4]->isrc, "USRC12400003");
    EXPECT_TRUE (h.project.rows[5]->isrc.isEmpty());
    EXPECT_EQ (h.undoManager.getUndoDescription(), "Insert pause");

    EXPECT_TRUE (h.undoManager.undo());
    EXPECT_EQ (h.project.rows[4]->isrc, "USRC12400003") << "the row object of before is untouched";
    EXPECT_EQ (h.project.rowCount(), 6);
}

TEST (ProjectEditing, InsertPauseOnlyBeforeATrackWithoutOne)
{
    ProjectHarness h;
    threeTracks (h);
    const RowList rowObjects = h.project.rows;

    for (auto row : { 0, 1 /* track 1 follows row 0 */, 2 /* a pause */, 3 /* has a pause */, 4 /* index 2 */, 6 })
        EXPECT_FALSE (insertPause (h.session, row, CDDuration (150))) << row;

    // Every refusal leaves both the rows and the undo history as they were.
    EXPECT_EQ (h.project.rows, rowObjects);
    EXPECT_FALSE (h.undoManager.canUndo());
}
