#pragma once

#include "project/CDDuration.h"

namespace vantrell
{

/** The settings that shape the rows of imported files. The workspace fills them from its stored
    settings, whose defaults these are; the command-line tool from its arguments. */
struct ImportOptions
{
    enum class FileOrder
    {
        byName, ///< the window's order: files chosen together are sorted by lower-case name
        asGiven ///< the command line's: a typed list means its order, and a shell glob is sorted already
    };

    /** Frames of pause before every track but the first; 0 makes no pause rows. */
    int defaultPause = cd::standardPauseFrames;

    /** Frames of silence between a track's index point and its audio; not used without pauses. */
    int indexOffset = 10;

    FileOrder fileOrder = FileOrder::byName;

    /** Whether the import ends with the window's note on how to change the song order. */
    enum class SongOrderNote
    {
        show,
        leaveOut
    };

    SongOrderNote songOrderNote = SongOrderNote::show;
};

} // namespace vantrell
