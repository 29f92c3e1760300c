#pragma once

#include "project/CDDuration.h"

namespace vantrell
{

/** The two settings that shape the rows of an imported file. The workspace fills them from its
    stored settings, whose defaults these are; the command-line tool from its arguments. */
struct ImportOptions
{
    /** Frames of pause before every track but the first; 0 makes no pause rows. */
    int defaultPause = cd::standardPauseFrames;

    /** Frames of silence between a track's index point and its audio; not used without pauses. */
    int indexOffset = 10;
};

} // namespace vantrell
