/*
 * Checks the CDItem project model: reset to a lone row 0, clamped row access, editing around that
 * fixed row, and layoutProject, which renumbers tracks and index points and sets every start and
 * marker from the lengths, index offsets and gaps. Row number 0 is firstRow and row number i is
 * rows[i - 1] throughout.
 */
#include "project/CDItem.h"

#include <gtest/gtest.h>

using namespace vantrell;

namespace
{
// length counts whole frames; indexOffset defaults to none.
IndexItem row (int track, int index, int length = 100, int indexOffset = 0)
{
    IndexItem item;
    item.track = track;
    item.index = index;
    item.length = CDDuration (length);
    item.indexOffset = indexOffset;
    return item;
}

// reset first, so the project has row 0, then each item is appended after the last row.
void fill (CDItem& project, std::initializer_list<IndexItem> items)
{
    project.reset();

    for (auto& item : items)
        project.insertRow (project.rowCount(), makeRow (item));
}

// Track and index of the entries in rows only, so row 0 never appears in the result.
std::vector<std::pair<int, int>> numbering (const CDItem& project)
{
    std::vector<std::pair<int, int>> result;

    for (auto& r : project.rows)
        result.emplace_back (r->track, r->index);

    return result;
}
} // namespace

// languageCode is 0 on a fresh CDItem but 9 after reset.
TEST (CDItem, ResetGivesOneRowZero)
{
    CDItem project;
    EXPECT_EQ (project.languageCode, 0);

    project.discTitle = "x";
    project.mcn = "1234567890128";
    project.genreCode = 3;
    fill (project, { row (1, 1) });
    project.reset();

    EXPECT_EQ (project.rowCount(), 1);
    EXPECT_EQ (project.getRow (0)->track, 1);
    EXPECT_EQ (project.getRow (0)->index, 0);
    EXPECT_EQ (project.getRow (0)->length.getTotalFrames(), 150);
    EXPECT_TRUE (project.mcn.isEmpty());
    EXPECT_TRUE (project.discTitle.isEmpty());
    EXPECT_EQ (project.languageCode, 9);
    EXPECT_EQ (project.genreCode, 0);
}

// Row numbers below 1 give row 0 and numbers past the end give the last row, except that with no
// row after row 0, getRow (1) and getNextRow (0) give null.
TEST (CDItem, RowAccessAtTheEdges)
{
    CDItem project;
    project.reset();
    EXPECT_EQ (project.getRow (1), nullptr);
    EXPECT_EQ (project.getRow (-3), project.firstRow.get());
    EXPECT_EQ (project.getNextRow (0), nullptr);
    EXPECT_EQ (project.getPreviousRow (0), nullptr);

    fill (project, { row (1, 1), row (2, 0), row (2, 1) });
    const auto* last = project.rows.back().get();

    EXPECT_EQ (project.getRow (-1), project.firstRow.get());
    EXPECT_EQ (project.getRow (2), project.rows[1].get());
    EXPECT_EQ (project.getRow (99), last);
    EXPECT_EQ (project.getPreviousRow (1), project.firstRow.get());
    EXPECT_EQ (project.getPreviousRow (4), last);
    EXPECT_EQ (project.getPreviousRow (50), last);
    EXPECT_EQ (project.getNextRow (-2), project.rows[0].get());
    EXPECT_EQ (project.getNextRow (2), last);
    EXPECT_EQ (project.getNextRow (3), nullptr);
}

TEST (CDItem, InsertRemoveReplace)
{
    CDItem project;
    fill (project, { row (1, 1), row (2, 1) });

    auto inserted = makeRow (row (7, 7));
    // Index 0 inserts at the front of rows, which still comes after the fixed row 0.
    project.insertRow (0, inserted);
    EXPECT_EQ (project.rows.front(), inserted) << "row 0 stays first";

    auto removed = project.removeRow (1);
    EXPECT_EQ (removed, inserted);
    // Row 0 cannot be removed, and with two rows left, row number 3 is out of range.
    EXPECT_EQ (project.removeRow (0), nullptr);
    EXPECT_EQ (project.removeRow (3), nullptr);

    auto withIsrc = row (5, 5);
    withIsrc.isrc = "USABC1234567";
    // Replacing row 0 copies only the ISRC into it and returns null.
    EXPECT_EQ (project.replaceRow (0, makeRow (withIsrc)), nullptr);
    EXPECT_EQ (project.firstRow->isrc, juce::String ("USABC1234567"));
    EXPECT_EQ (project.firstRow->track, 1) << "row 0 takes over the ISRC only";

    const auto oldLast = project.rows.back();
    auto replacement = makeRow (row (9, 1));
    // A row number past the end replaces the last row and returns the row it replaced.
    EXPECT_EQ (project.replaceRow (10, replacement), oldLast);
    EXPECT_EQ (project.rows.back(), replacement);
}

TEST (CDItem, LayoutRenumbersTracksAndIndexPoints)
{
    using Numbers = std::vector<std::pair<int, int>>;
    const struct
    {
        const char* name;
        std::vector<IndexItem> rows;
        Numbers expected;
    } cases[] = {
        { "row 1 may repeat row 0; duplicates start tracks; later index continues",
          { row (1, 0), row (1, 1), row (1, 1), row (1, 2) },
          { { 1, 0 }, { 1, 1 }, { 2, 1 }, { 2, 2 } } },
        { "a jump in track numbers closes up", { row (1, 1), row (5, 0) }, { { 1, 1 }, { 2, 0 } } },
        { "a skipped index point is renumbered", { row (1, 1), row (1, 4) }, { { 1, 1 }, { 1, 2 } } },
        { "a lower index starts a new track with a pause",
          { row (1, 1), row (1, 2), row (1, 1) },
          { { 1, 1 }, { 1, 2 }, { 2, 0 } } },
        { "a lower track with a higher index joins the current track",
          { row (1, 1), row (2, 1), row (1, 2) },
          { { 1, 1 }, { 2, 1 }, { 2, 2 } } },
        { "a lower track with the same index starts the next track",
          { row (1, 1), row (2, 1), row (1, 1) },
          { { 1, 1 }, { 2, 1 }, { 3, 1 } } },
        { "a lower track with a lower index becomes the next track's pause",
          { row (1, 1), row (2, 1), row (1, 0) },
          { { 1, 1 }, { 2, 1 }, { 3, 0 } } },
        { "a higher track with a higher index stays in the current track",
          { row (1, 0), row (3, 1) },
          { { 1, 0 }, { 1, 1 } } },
        { "tracks numbered in order are left alone",
          { row (1, 1), row (2, 0), row (2, 1), row (3, 1) },
          { { 1, 1 }, { 2, 0 }, { 2, 1 }, { 3, 1 } } },
    };

    // Each case appends its rows as given to a fresh row 0 and lets the layout renumber them.
    for (auto& c : cases)
    {
        CDItem project;
        project.reset();

        for (auto& item : c.rows)
            project.insertRow (project.rowCount(), makeRow (item));

        project.layoutProject();
        EXPECT_EQ (numbering (project), c.expected) << c.name;
    }
}

TEST (CDItem, LayoutSetsStartsAndMarkers)
{
    CDItem project;
    // Each audio row spans its length plus its index offset, so track 1 runs 1000 + 10 = 1010
    // frames from frame 150.
    fill (project, { row (1, 1, 1000, 10), row (2, 0, 150), row (2, 1, 2000, 10) });
    // The 100 carry samples leave the last frame partial.
    project.rows.back()->carrySamples = 100;
    // With no lead-out gap, the lead-out, the total and the end marker all start at the same
    // frame.
    project.audioLeadOutMarker->length = CDDuration (0);

    const auto total = project.layoutProject();

    EXPECT_EQ (project.firstRow->start.getTotalFrames(), 0);
    EXPECT_EQ (project.rows[0]->start.getTotalFrames(), 150);
    EXPECT_EQ (project.rows[1]->start.getTotalFrames(), 150 + 1010);
    EXPECT_EQ (project.rows[2]->start.getTotalFrames(), 150 + 1010 + 150);
    const auto audioEnd = 150 + 1010 + 150 + 2010;
    EXPECT_EQ (project.audioLeadOutMarker->start.getTotalFrames(), audioEnd + 1) << "a partial last frame counts whole";
    EXPECT_EQ (total.getTotalFrames(), audioEnd + 1);
    EXPECT_EQ (project.endMarker->start.getTotalFrames(), audioEnd + 1);
}

TEST (CDItem, LayoutPlacesTheDataSessionAfterTheAudio)
{
    CDItem project;
    fill (project, { row (1, 1, 1000), row (2, 1, 500) });
    // Gap lengths are set on the markers; the data session starts after the audio lead-out and the
    // data lead-in.
    project.audioLeadOutMarker->length = CDDuration (11400);
    project.dataLeadInMarker->length = CDDuration (6750);
    project.dataLeadOutMarker->length = CDDuration (6750);
    project.dataRows.push_back (makeRow (row (9, 1, 3000)));
    project.dataRows.push_back (makeRow (row (1, 2, 20)));

    const auto total = project.layoutProject();

    const auto audioEnd = 150 + 1000 + 500;
    EXPECT_EQ (project.audioLeadOutMarker->start.getTotalFrames(), audioEnd);
    EXPECT_EQ (project.dataLeadInMarker->start.getTotalFrames(), audioEnd + 11400);
    EXPECT_EQ (project.dataRows[0]->start.getTotalFrames(), audioEnd + 11400 + 6750);
    EXPECT_EQ (project.dataRows[1]->start.getTotalFrames(), audioEnd + 11400 + 6750 + 3000);
    // Both data rows become track 3, the next after the two audio tracks, whatever their own
    // numbers.
    EXPECT_EQ (project.dataRows[0]->track, 3);
    EXPECT_EQ (project.dataRows[1]->track, 3);
    EXPECT_EQ (project.dataLeadOutMarker->start.getTotalFrames(), audioEnd + 11400 + 6750 + 3020);
    // The total adds the data lead-out's length after the last data row.
    EXPECT_EQ (total.getTotalFrames(), audioEnd + 11400 + 6750 + 3020 + 6750);
}
