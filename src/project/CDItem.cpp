/*
 * Holds a disc's rows: row 0, which is the fixed two-second pause of track 1 index 0, and rows 1
 * onward in a vector at slot i - 1. Beside them are the session markers and the data session's
 * rows. layoutProject renumbers tracks and indexes and gives every row and marker its start time.
 */
#include "project/CDItem.h"

// The upward includes: a project opens its rows' files, and these are formats of theirs.
#include "import/CheckedAiffAudioFormat.h"
#include "import/RawAudioFormat.h"

namespace vantrell
{

CDItem::CDItem()
{
    createRowZeroAndMarkers();
    // JUCE's basic formats, with the AIFF reader that refuses damaged chunks.
    readerFormats.registerFormat (new juce::WavAudioFormat(), true);
    readerFormats.registerFormat (new CheckedAiffAudioFormat(), false);
    readerFormats.registerFormat (new juce::FlacAudioFormat(), false);
    readerFormats.registerFormat (new juce::OggVorbisAudioFormat(), false);
    readerFormats.registerFormat (new RawAudioFormat(), false);
}

void CDItem::createRowZeroAndMarkers()
{
    IndexItem zero;
    zero.track = 1;
    zero.index = 0;
    zero.length = CDDuration (cd::standardPauseFrames);
    firstRow = makeRow (zero);

    leadInMarker = makeRow();
    audioLeadOutMarker = makeRow();
    dataLeadInMarker = makeRow();
    dataLeadOutMarker = makeRow();
    endMarker = makeRow();
}

IndexItem* CDItem::getRow (int i) const
{
    const auto n = (int) rows.size();

    // Any negative index gives row 0. An index past the end gives the last row, or null when only
    // row 0 exists.
    if (i <= 0)
        return firstRow.get();

    if (i <= n)
        return rows[(size_t) i - 1].get();

    return n > 0 ? rows.back().get() : nullptr;
}

IndexItem* CDItem::getPreviousRow (int i) const
{
    const auto n = (int) rows.size();

    if (i <= 0)
        return nullptr;

    if (i == 1)
        return firstRow.get();

    // Row i's predecessor sits at slot i - 2; any index past the end gives the last row.
    if (i <= n + 1)
        return rows[(size_t) i - 2].get();

    return n > 0 ? rows.back().get() : nullptr;
}

IndexItem* CDItem::getNextRow (int i) const
{
    const auto n = (int) rows.size();

    // Negative indexes behave as row 0, whose next row is slot 0. The last row (i = n) and
    // anything beyond have no next row.
    if (i <= 0)
        return n > 0 ? rows.front().get() : nullptr;

    if (i < n)
        return rows[(size_t) i].get();

    return nullptr;
}

void CDItem::insertRow (int i, RowPtr item)
{
    const auto n = (int) rows.size();

    // An index past the end appends. Otherwise the item goes to slot max(i, 1) - 1, so it becomes
    // row i and nothing goes before row 0.
    if (i > n)
        rows.push_back (std::move (item));
    else
        rows.insert (rows.begin() + (juce::jmax (i, 1) - 1), std::move (item));
}

RowPtr CDItem::removeRow (int i)
{
    if (i < 1 || i > (int) rows.size())
        return {};

    auto removed = rows[(size_t) i - 1];
    rows.erase (rows.begin() + (i - 1));
    return removed;
}

RowPtr CDItem::replaceRow (int i, RowPtr item)
{
    const auto n = (int) rows.size();

    if (i <= 0)
    {
        // Row 0 itself is never swapped out; only the item's ISRC is copied into it.
        firstRow->isrc = item->isrc;
        return {};
    }

    if (n == 0)
    {
        // There is no row to replace: the item becomes the first row after row 0.
        rows.push_back (std::move (item));
        return {};
    }

    auto& slot = rows[(size_t) juce::jmin (i, n) - 1];
    auto replaced = std::move (slot);
    slot = std::move (item);
    return replaced;
}

bool CDItem::hasPartialLastFrame() const
{
    if (rowCount() < 2)
        return false;

    const auto carry = rows.back()->carrySamples;
    // Only a carry of 1 to 587 samples counts as a partly filled frame.
    return carry >= 1 && carry <= cd::samplesPerFrame - 1;
}

void CDItem::reset()
{
    discTitle = discPerformer = discSongwriter = discComposer = discArranger = discMessage = discIdentification = {};
    genreCode = 0;
    languageCode = 9;
    mcn = {};

    rows.clear();
    dataRows.clear();
    createRowZeroAndMarkers();
}

void CDItem::swapContent (CDItem& other) noexcept
{
    std::swap (discTitle, other.discTitle);
    std::swap (discPerformer, other.discPerformer);
    std::swap (discSongwriter, other.discSongwriter);
    std::swap (discComposer, other.discComposer);
    std::swap (discArranger, other.discArranger);
    std::swap (discMessage, other.discMessage);
    std::swap (discIdentification, other.discIdentification);
    std::swap (genreCode, other.genreCode);
    std::swap (languageCode, other.languageCode);
    std::swap (mcn, other.mcn);
    std::swap (firstRow, other.firstRow);
    std::swap (rows, other.rows);
    std::swap (leadInMarker, other.leadInMarker);
    std::swap (audioLeadOutMarker, other.audioLeadOutMarker);
    std::swap (dataLeadInMarker, other.dataLeadInMarker);
    std::swap (dataLeadOutMarker, other.dataLeadOutMarker);
    std::swap (endMarker, other.endMarker);
    std::swap (dataRows, other.dataRows);
}

CDDuration CDItem::layoutProject()
{
    audioLeadOutMarker->start = CDDuration();
    dataLeadOutMarker->start = CDDuration();
    endMarker->start = CDDuration();

    if (! rows.empty())
    {
        // T and X are the previous row's track and index, starting from row 0's 1 and 0. A is the
        // running start, which begins where row 0 ends.
        auto T = 1, X = 0;
        auto A = firstRow->length;

        for (size_t k = 0; k < rows.size(); ++k)
        {
            auto& r = *rows[k];
            const auto t = r.track, x = r.index;
            const auto isRowOne = k == 0;

            if (t < T)
            {
                // Track below the previous one: the same index starts the next track, and a lower
                // index starts the next track at index 0. A higher index continues the previous
                // track with the next index.
                if (x == X)
                {
                    r.track = T + 1;
                }
                else if (x > X)
                {
                    r.index = X + 1;
                    r.track = T;
                }
                else
                {
                    r.track = T + 1;
                    r.index = 0;
                }
            }
            else if (t == T)
            {
                // Same track: a repeated index starts the next track, except on row 1, which may
                // stay at track 1 index 0 beside row 0. A skipped index closes up to X + 1, and a
                // lower index starts the next track at index 0.
                if (x == X && ! isRowOne)
                {
                    r.track = T + 1;
                }
                else if (x > X + 1)
                {
                    r.index = X + 1;
                }
                else if (x < X)
                {
                    r.track = T + 1;
                    r.index = 0;
                }
            }
            else
            {
                // Higher track: a higher index joins the previous track. Otherwise a jump past T +
                // 1 closes up to the next track.
                if (x > X)
                {
                    r.track = T;
                }
                else if (t > T + 1)
                {
                    r.track = T + 1;
                }
            }

            T = r.track;
            X = r.index;
            r.start = A;
            A += r.length + CDDuration (r.indexOffset);
        }

        // A partly filled last frame counts as one more whole frame before the lead-out.
        audioLeadOutMarker->start = A + CDDuration (hasPartialLastFrame() ? 1 : 0);
        endMarker->start = audioLeadOutMarker->start + audioLeadOutMarker->length;
    }

    if (! dataRows.empty())
    {
        dataLeadInMarker->start = endMarker->start;
        auto A = dataLeadInMarker->start + dataLeadInMarker->length;
        // Every data row gets one track, numbered after the last audio row's track (row 0's when
        // there are none).
        const auto dataTrack = (rows.empty() ? *firstRow : *rows.back()).track + 1;

        for (auto& d : dataRows)
        {
            d->start = A;
            A += d->length + CDDuration (d->indexOffset);
            d->track = dataTrack;
        }

        dataLeadOutMarker->start = dataRows.back()->start + dataRows.back()->length;
        endMarker->start = dataLeadOutMarker->start + dataLeadOutMarker->length;
    }

    return endMarker->start;
}

} // namespace vantrell
