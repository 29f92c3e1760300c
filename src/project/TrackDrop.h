#pragma once

#include "project/ProjectSession.h"

namespace vantrell
{

/** Where dragged tracks go and what stands in front of the first track afterwards. */
struct TrackDrop
{
    int firstRow = -1; ///< first selected row of the grid
    int rowCount = 0;  ///< number of selected rows, contiguous from firstRow
    int dropRow = -1;  ///< row before which they go (-1: no drop position)
    int defaultPause =
        cd::standardPauseFrames; ///< frames of pause put before a track that leaves the first place; 0: none
};

/**
    Moves the dragged rows before dropRow as the one undo step "Drop tracks". Row 0, the pause
    before the disc's first track, never moves: the track that becomes the first one hands its
    ISRC to row 0 and loses its own pause row (or the first 150 frames of a pause with audio),
    and the track that leaves the first place gets a pause of defaultPause frames carrying the
    ISRC that row 0 had. Dropping rows onto themselves changes nothing.

    Returns the row to select afterwards, or -1 when nothing was moved. Message thread only.
*/
int dropTracks (ProjectSession& session, const TrackDrop& drop);

} // namespace vantrell
