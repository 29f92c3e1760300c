#pragma once

#include "project/IndexItem.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace vantrell
{

/**
    The disc project: row 0, the rows in disc order, the data-session rows, the five PQ
    markers and the disc-level data.

    Row numbers are 0-based: row 0 is firstRow, row k (k >= 1) is rows[k - 1].
    Everything here is read and changed on the message thread, except while a DDP job runs
    on its worker thread behind a modal window that keeps every other user away.
*/
class CDItem final
{
public:
    CDItem();

    juce::String discTitle, discPerformer, discSongwriter, discComposer, discArranger, discMessage, discIdentification;
    int genreCode = 0;
    int languageCode = 0;
    juce::String mcn;

    RowPtr firstRow;
    RowList rows;
    RowPtr leadInMarker, audioLeadOutMarker, dataLeadInMarker, dataLeadOutMarker, endMarker;
    RowList dataRows;

    /** The basic formats plus the raw PCM format of DDP images, which is registered last. */
    juce::AudioFormatManager readerFormats;

    //==============================================================================
    int rowCount() const noexcept { return (int) rows.size() + 1; }

    /** i <= 0: row 0; past the end: the last row, or null when only row 0 exists. */
    IndexItem* getRow (int i) const;
    IndexItem* getPreviousRow (int i) const;
    IndexItem* getNextRow (int i) const;

    /** Past the end appends; otherwise the item becomes row max (i, 1). */
    void insertRow (int i, RowPtr item);

    /** Takes row i (1..n) out and hands it to the caller; null otherwise. */
    RowPtr removeRow (int i);

    /** Puts item in the place of row i and hands back the row it replaced. Row 0 only takes
        over the item's ISRC, and null is returned for it. */
    RowPtr replaceRow (int i, RowPtr item);

    bool hasPartialLastFrame() const;

    bool isEmpty() const noexcept { return rows.empty(); }

    /** Makes the project empty: one row 0 of 150 frames, no disc data, language code 9. */
    void reset();

    /** Exchanges everything but the reader formats with other: how a disc read into a scratch
        project takes the place of this one only once it was read completely. */
    void swapContent (CDItem& other) noexcept;

    /** Renumbers tracks and index points and sets every row's start and the markers.
        Returns the disc's total length (the end marker's start). */
    CDDuration layoutProject();

private:
    void createRowZeroAndMarkers();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDItem)
};

} // namespace vantrell
