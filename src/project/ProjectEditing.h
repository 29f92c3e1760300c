#pragma once

#include "project/ProjectSession.h"

namespace vantrell
{

/**
    The structural edits offered by the track grid's context menu. Each one makes its change on
    fresh copies of the row list and records it as one undo transaction, so undo puts back the
    very row objects that were there. Called on the message thread.
*/

/** Asks "Are you sure you want ... to delete track N?" and, on "Yes", removes every row of the
    track of row s as the undo step "Delete audio track". A row number past the audio rows
    addresses the data session: its rows go, together with the gap before it (the lengths of
    the audio lead-out and the data lead-in), as "Delete data track". Returns true when rows
    were removed. */
bool deleteTrack (ProjectSession& session, int row);

/** Puts a pause of the given length in front of the track that starts at row s, moving the
    track's ISRC to the new pause row (the ISRC belongs on a track's first row). Does nothing
    unless row s is a track's index-1 row without a pause row. Returns true when a row was
    inserted. */
bool insertPause (ProjectSession& session, int row, CDDuration pauseLength);

} // namespace vantrell
