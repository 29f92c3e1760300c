/*
 * Commits track-grid edits of ISRC, title and performer after checking the typed text, showing an
 * error box when it is refused. Each commit records the edited row as a full before/after copy
 * under a new named undo transaction. A follow-up offer to apply the value to every track copies
 * the row list on write and adds a list action, without a name, to that same transaction, so one
 * undo reverts both. For recorded actions, row 0 is the project's first row object and row n is
 * rows[n - 1].
 */
#include "project/TrackDataEditing.h"

#include "core/TextPattern.h"
#include "project/TextRules.h"
#include "project/RowListCopy.h"
#include "project/UndoActions.h"

namespace vantrell
{

namespace
{
// One compiled pattern is kept for the program's life; it bounds only the length, at 0 to 160
// characters.
const boost::wregex& cdTextLengthPattern()
{
    static const boost::wregex pattern (L"^.{0,160}$");
    return pattern;
}

/** The shared row object behind a row number, so that an undo action can hold on to it. */
RowPtr rowObject (CDItem& project, int row) { return row <= 0 ? project.firstRow : project.rows[(size_t) row - 1]; }

void recordRowChange (ProjectSession& session, int row, const IndexItem& after, const juce::String& name)
{
    // The action gets the shared row object, not a copy, so it writes into the row the grid shows;
    // its before value is the row as it is now.
    auto target = rowObject (session.project, row);
    performProjectEdit (session.undoManager,
                        std::make_unique<IndexItemChangeAction> (target, session.view, *target, after), name,
                        Transaction::startNew);
}

void recordRowsJoining (ProjectSession& session, RowList before)
{
    auto& rows = session.project.rows;
    // Joining without a name makes the list change part of the transaction that the preceding
    // single-row change opened.
    performProjectEdit (session.undoManager,
                        std::make_unique<IndexItemsChangeAction> (rows, std::move (before), rows, session.view), {},
                        Transaction::joinCurrent);
}

bool checkCDText (UserInteraction& ui, const juce::String& text)
{
    // Length is tested first, so an overlong text that also has bad characters reports the length.
    if (! matchesWhole (text, cdTextLengthPattern()))
    {
        showError (ui, "Expression too long, 160 characters allowed.");
        return false;
    }

    if (! isIso88591Text (text))
    {
        showError (ui, "Only ISO 8859-1 characters accepted.");
        return false;
    }

    return true;
}

void numberAllTracks (ProjectSession& session, const juce::String& isrc, int isrcStep)
{
    auto& project = session.project;
    // The first seven characters hold the country, registrant and year; the number is parsed from
    // position 7 on.
    const auto prefix = isrc.substring (0, 7);
    auto number = isrc.isEmpty() ? 0 : isrc.substring (7).getIntValue();

    auto before = copyRowsOnWrite (project.rows);
    auto previousTrack = 0;

    for (int r = 0; r < project.rowCount(); ++r)
    {
        auto& row = *project.getRow (r);

        // Only the first row of each new track number gets a code, and every other row is cleared.
        // With track numbers 1, 1, 2, 2, 3, step 10 and number 1, the codes end in 00001, none,
        // 00011, none, 00021. An empty prefix clears every row.
        if (row.track != previousTrack && prefix.isNotEmpty())
        {
            row.isrc = prefix + juce::String::formatted ("%05d", number);
            number += isrcStep;
        }
        else
        {
            row.isrc = {};
        }

        // The wrap comes after the increment: 99995 with step 10 becomes 100005, so the next track
        // gets 00000.
        if (number > 99999)
            number = 0;

        previousTrack = row.track;
    }

    recordRowsJoining (session, std::move (before));
}
} // namespace

void setAllTrackPerformers (ProjectSession& session, const juce::String& performer)
{
    auto before = copyRowsOnWrite (session.project.rows);

    // Only index-1 rows take the performer; pause rows keep theirs.
    for (auto& row : session.project.rows)
        if (row->index == 1)
            row->performer = performer;

    recordRowsJoining (session, std::move (before));
}

int isrcStepForSetting (int incIsrcSetting)
{
    switch (incIsrcSetting)
    {
        case 2: return 10;
        case 3: return 100;
        default: return 1;
    }
}

bool commitIsrc (ProjectSession& session, int row, const juce::String& typedText, int isrcStep)
{
    auto& project = session.project;
    // Dashes are dropped and letters upper-cased before the check, so "de-abc-24-00001" is stored
    // as DEABC2400001.
    const auto isrc = typedText.removeCharacters ("-").toUpperCase();

    if (isrc.isNotEmpty() && ! isIsrc (isrc))
    {
        showError (session.ui, "Invalid ISRC format, use CCXXXYYNNNNN, where CC is the 2-character country code "
                               "(uppercase), XXX is the alphanumeric registrant code (uppercase), YY are the last two "
                               "digits of the year and NNNNN is a unique 5-digit number.");
        return false;
    }

    auto after = *project.getRow (row);
    after.isrc = isrc;
    recordRowChange (session, row, after, "Change ISRC code(s)");

    // The last row's track number is taken as the track count.
    const auto severalTracks = project.getRow (project.rowCount() - 1)->track > 1;

    // Only row 0 makes the offer, and the numbering joins the transaction that was just opened for
    // the single code.
    if (row == 0 && severalTracks
        && askYesNo (session.ui, isrc.isNotEmpty() ? "Apply incrementing ISRC for all tracks?"
                                                   : "Delete ISRC codes for all tracks?"))
        numberAllTracks (session, isrc, isrcStep);

    return true;
}

bool commitTrackTitle (ProjectSession& session, int row, const juce::String& typedText)
{
    if (! checkCDText (session.ui, typedText))
        return false;

    auto after = *session.project.getRow (row);
    after.title = typedText;
    recordRowChange (session, row, after, "Change CD text title data");
    return true;
}

bool commitTrackPerformer (ProjectSession& session, int row, const juce::String& typedText)
{
    auto& project = session.project;

    if (! checkCDText (session.ui, typedText))
        return false;

    auto after = *project.getRow (row);
    after.performer = typedText;
    recordRowChange (session, row, after, "Change CD text performer data");

    // Only row 1 makes the offer, and only when there are more than two rows. The disc performer
    // change joins after the track rows, so one undo puts back both.
    if (row == 1 && project.rowCount() > 2
        && askYesNo (session.ui, typedText.isNotEmpty() ? "Apply this performer name for all tracks?"
                                                        : "Delete performers for all tracks?"))
    {
        setAllTrackPerformers (session, typedText);
        performProjectEdit (session.undoManager,
                            std::make_unique<DiscCDTextStringChangeAction> (
                                project.discPerformer, project.discPerformer, typedText, session.view),
                            {}, Transaction::joinCurrent);
    }

    return true;
}

} // namespace vantrell
