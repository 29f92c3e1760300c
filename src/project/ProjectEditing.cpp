/*
 * Carries out the grid's structural edits on the project's row lists and records them for undo.
 * Each edit first takes a before list with copyRowsOnWrite and asks the user where needed. It then
 * changes the list and passes before and after to an undo action through performProjectEdit. A
 * data-track deletion chains three actions: the first opens a transaction and the others join it.
 */
#include "project/ProjectEditing.h"

#include "project/RowListCopy.h"
#include "project/UndoActions.h"

#include <algorithm>

namespace vantrell
{

namespace
{
bool confirmTrackDeletion (UserInteraction& ui, int track)
{
    return askYesNo (ui, "Are you sure you want\n\nto delete track " + juce::String (track) + "?");
}

/** The rows of a track are contiguous once the layout pass has run. */
void removeTrackRows (RowList& list, int track)
{
    // Erasing count rows from the first match assumes the track's rows are contiguous. A track
    // with no rows gives end and 0, so nothing is erased.
    const auto first = std::find_if (list.begin(), list.end(), [track] (auto& r) { return r->track == track; });
    const auto count = std::count_if (list.begin(), list.end(), [track] (auto& r) { return r->track == track; });
    list.erase (first, first + count);
}

void recordListChange (ProjectSession& session, RowList& list, RowList before, const juce::String& name,
                       Transaction transaction)
{
    performProjectEdit (session.undoManager,
                        std::make_unique<IndexItemsChangeAction> (list, std::move (before), list, session.view), name,
                        transaction);
}

void recordZeroLength (ProjectSession& session, const RowPtr& marker, const juce::String& name, Transaction transaction)
{
    // The marker's current values form the before state; only its length changes, to zero.
    auto after = *marker;
    after.length = CDDuration();
    performProjectEdit (session.undoManager,
                        std::make_unique<IndexItemChangeAction> (marker, session.view, *marker, after), name,
                        transaction);
}
} // namespace

bool deleteTrack (ProjectSession& session, int row)
{
    auto& project = session.project;

    // Rows 0..rowCount()-1 are audio rows, row 0 included; any larger number falls through to the
    // data session.
    if (row < project.rowCount())
    {
        const auto track = project.getRow (row)->track;
        auto before = copyRowsOnWrite (project.rows);

        if (! confirmTrackDeletion (session.ui, track))
        {
            // On No, before is moved back into the list, and no undo step is recorded.
            project.rows = std::move (before);
            return false;
        }

        removeTrackRows (project.rows, track);
        recordListChange (session, project.rows, std::move (before), "Delete audio track", Transaction::startNew);
        return true;
    }

    if (project.dataRows.empty())
        return false;

    const auto track = project.dataRows.front()->track;
    auto before = copyRowsOnWrite (project.dataRows);

    if (! confirmTrackDeletion (session.ui, track))
    {
        project.dataRows = std::move (before);
        return false;
    }

    // Zeroing the lead-out and lead-in lengths removes the gap before the data session. The later
    // steps join the transaction opened here, which is why their names are empty.
    recordZeroLength (session, project.audioLeadOutMarker, "Delete data track", Transaction::startNew);
    recordZeroLength (session, project.dataLeadInMarker, {}, Transaction::joinCurrent);
    removeTrackRows (project.dataRows, track);
    recordListChange (session, project.dataRows, std::move (before), {}, Transaction::joinCurrent);
    return true;
}

bool insertPause (ProjectSession& session, int row, CDDuration pauseLength)
{
    auto& project = session.project;

    if (row <= 0 || row >= project.rowCount())
        return false;

    // Refuses a row whose previous row belongs to the same track, such as one that already follows
    // an index-0 pause.
    if (project.getRow (row)->index != 1 || project.getPreviousRow (row)->track == project.getRow (row)->track)
        return false;

    auto before = copyRowsOnWrite (project.rows);
    auto& trackStart = *project.getRow (row);

    IndexItem pause;
    pause.track = trackStart.track;
    pause.index = 0;
    pause.length = pauseLength;
    pause.isrc = trackStart.isrc;
    trackStart.isrc = {};

    // Inserting at row puts the pause in that place, so the track's start moves down by one row.
    project.insertRow (row, makeRow (pause));
    recordListChange (session, project.rows, std::move (before), "Insert pause", Transaction::startNew);
    return true;
}

} // namespace vantrell
