#pragma once

#include "project/ProjectSession.h"

namespace vantrell
{

/**
    Committing what the customer typed into the track grid's ISRC, title and performer cells. Every accepted change is one named undo transaction; a
    rejected entry shows why in an "Error!" box and leaves the project unchanged. Called on the
    message thread.
*/

/** The ISRC number step that the "incISRC" setting stands for: 2 counts in tens, 3 in
    hundreds, anything else in ones. */
int isrcStepForSetting (int incIsrcSetting);

/** Stores the ISRC typed into the cell of the given row: dashes are dropped and letters made
    upper case, an empty text clears the code, anything else that is not a well-formed ISRC is
    refused. On row 0 of a disc of several tracks it then offers to number every track from
    this code (each track's first row gets the next number, counted up by isrcStep and wrapping
    from above 99999 to 0), or, for an empty code, to clear every track's code; that joins the
    same undo step. Returns true when the code was stored. */
bool commitIsrc (ProjectSession& session, int row, const juce::String& typedText, int isrcStep);

/** Stores a CD-Text track title as typed (at most 160 printable ISO 8859-1 characters).
    Returns true when it was stored. */
bool commitTrackTitle (ProjectSession& session, int row, const juce::String& typedText);

/** Gives every track (its index-1 row) the performer, as part of the current undo transaction:
    the disc performer's field offers it, and so does the performer cell of the first track. */
void setAllTrackPerformers (ProjectSession& session, const juce::String& performer);

/** Stores a CD-Text track performer like a title. On row 1 of a disc of more than one track it
    then offers to give every track and the disc this performer (or to delete them all for an
    empty text), in the same undo step. Returns true when it was stored. */
bool commitTrackPerformer (ProjectSession& session, int row, const juce::String& typedText);

} // namespace vantrell
