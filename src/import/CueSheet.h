#pragma once

#include "core/UserInteraction.h"
#include "project/CDItem.h"

namespace vantrell
{

/**
    Cue sheets: the disc as mastering tools deliver it beside WAV, AIFF or FLAC files, and the
    disc written back as a cue sheet over its DDP image for tools that read cue sheets.

    Reading honours TRACK nn AUDIO, INDEX 00 to 99, PREGAP, ISRC, CATALOG, FILE (one for the
    disc or one per track), TITLE, PERFORMER and SONGWRITER for the disc and its tracks, and REM
    comments. Its times are kept exactly: cue time t of the files lies at disc time 00:02:00 + t,
    and no pause or index offset is added. Any line it cannot honour is an error that names the
    line. Called on the message thread (or the command-line tool's thread).
*/
namespace cueSheet
{
/** Replaces the project with the cue sheet's disc and lays it out. Returns false after an
    error message ("Line N of NAME: ..."); the project is then left reset. */
bool load (const juce::File& cueFile, CDItem& project, UserInteraction& ui);

/** The laid-out project as a cue sheet over the raw little-endian image file at imageName
    (relative to the cue sheet's folder)
    (the DDP image, which starts at disc time 00:00:00), with the disc's and the tracks'
    titles, performers, songwriters, MCN and ISRCs. */
juce::String write (const CDItem& project, const juce::String& imageName);
} // namespace cueSheet

} // namespace vantrell
