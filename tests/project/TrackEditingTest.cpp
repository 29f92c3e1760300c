/*
 * Tests edits to the track table made through a ProjectHarness session. ISRC, title and performer
 * text are committed with commitIsrc, commitTrackTitle and commitTrackPerformer, and whole tracks
 * are moved with dropTracks. Each edit goes through the harness undo manager, so the tests check
 * its undo description and that one undo restores the rows. Row numbers given to the commits count
 * row 0 as 0, while project.rows starts with track 1's index-1 row, so rows[0] is getRow(1). The
 * expected codes sit on each track's first row: row 0 for track 1 and the pause row for later
 * tracks.
 */
#include "project/TrackDataEditing.h"
#include "project/TrackDrop.h"
#include "support/ProjectHarness.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

using Shape = std::vector<std::tuple<int, int, int>>;

namespace
{
// Error box text for a refused ISRC; every bad case expects it as the last transcript entry.
const juce::String isrcError =
    "Error!|Invalid ISRC format, use CCXXXYYNNNNN, where CC is the 2-character country code (uppercase), XXX is the "
    "alphanumeric registrant code (uppercase), YY are the last two digits of the year and NNNNN is a unique 5-digit "
    "number.";

/** Row 0, then tracks 1 to count, each after the first with a pause row of 150 frames. */
void tracksWithPauses (ProjectHarness& h, int count)
{
    // With a count of 3 the rows are 0, (1,1,1000), (2,0,150), (2,1,2000), (3,0,150) and
    // (3,1,3000), with titles "song 1" to "song 3" on the index-1 rows.
    for (int t = 1; t <= count; ++t)
    {
        if (t > 1)
            h.add (t, 0, 150);

        h.add (t, 1, 1000 * t).title = "song " + juce::String (t);
    }
}

// Reads every row through getRow, including row 0, which project.rows leaves out.
juce::StringArray isrcs (const CDItem& project)
{
    juce::StringArray result;

    for (int r = 0; r < project.rowCount(); ++r)
        result.add (project.getRow (r)->isrc);

    return result;
}
} // namespace

TEST (TrackDataEditing, IsrcIsNormalisedOrRefused)
{
    ProjectHarness h;
    tracksWithPauses (h, 1);

    // Hyphens are dropped and letters uppercased before the format test; with only one track there
    // is no question about other tracks.
    EXPECT_TRUE (commitIsrc (h.session, 0, "us-rc1-24-00001", 1));
    EXPECT_EQ (h.project.firstRow->isrc, "USRC12400001");
    EXPECT_EQ (h.undoManager.getUndoDescription(), "Change ISRC code(s)");
    EXPECT_TRUE (h.ui.boxes.empty()) << "one track: no question";

    // A space, 11 or 13 characters, a digit in the country code and a letter in the number are
    // each refused, and the stored code stays as it was.
    for (auto bad : { "USRC1 2400001", "USRC1240001", "USRC124000011", "1SRC12400001", "USRC124A0001" })
    {
        h.ui.answer ("OK");
        EXPECT_FALSE (commitIsrc (h.session, 0, bad, 1)) << bad;
        EXPECT_EQ (h.project.firstRow->isrc, "USRC12400001");
        EXPECT_EQ (h.ui.transcript()[h.ui.transcript().size() - 1], isrcError);
    }

    // An empty string clears the code instead of failing the format test.
    EXPECT_TRUE (commitIsrc (h.session, 0, "", 1));
    EXPECT_TRUE (h.project.firstRow->isrc.isEmpty());
}

TEST (TrackDataEditing, IncrementingIsrcNumbersEveryTrackAndWraps)
{
    struct Case
    {
        int setting;
        juce::String typed;
        juce::StringArray expected; // every row: 0, 1, pause 2, 2, pause 3, 3
    };

    // Going by the expectations, settings 1 and 7 step the five-digit number by 1, setting 2 by 10
    // and setting 3 by 100. The number wraps past 99999, so 99900 + 100 gives 00000.
    const Case cases[] {
        { 1, "USRC12400001", { "USRC12400001", "", "USRC12400002", "", "USRC12400003", "" } },
        { 2, "USRC12400001", { "USRC12400001", "", "USRC12400011", "", "USRC12400021", "" } },
        { 3, "USRC12499800", { "USRC12499800", "", "USRC12499900", "", "USRC12400000", "" } },
        { 7, "USRC12499999", { "USRC12499999", "", "USRC12400000", "", "USRC12400001", "" } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        ProjectHarness h;
        tracksWithPauses (h, 3);
        // rows[0] is track 1's index-1 row, not row 0, so its code is out of place and is cleared
        // by the numbering.
        h.project.rows[0]->isrc = "GBAAA0000001"; // a misplaced code is cleared too

        h.ui.answer ("Yes");
        EXPECT_TRUE (commitIsrc (h.session, 0, c.typed, isrcStepForSetting (c.setting)));
        EXPECT_EQ (h.ui.transcript(), juce::StringArray ("|Apply incrementing ISRC for all tracks?"));
        EXPECT_EQ (isrcs (h.project), c.expected);

        // The numbering and the clearing form one undo step.
        EXPECT_TRUE (h.undoManager.undo());
        EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "", "GBAAA0000001", "", "", "", "" }));
    }
}

TEST (TrackDataEditing, ClearingRowZeroOffersToClearEveryCode)
{
    ProjectHarness h;
    tracksWithPauses (h, 3);
    h.project.firstRow->isrc = "USRC12400001";
    // rows[1] and rows[3] are the pause rows of tracks 2 and 3, which are getRow 2 and 4.
    h.project.rows[1]->isrc = "USRC12400002";
    h.project.rows[3]->isrc = "USRC12400003";

    // Answering No clears row 0 alone; answering Yes clears every row.
    h.ui.answer ("No");
    EXPECT_TRUE (commitIsrc (h.session, 0, "", 1));
    EXPECT_EQ (h.ui.transcript(), juce::StringArray ("|Delete ISRC codes for all tracks?"));
    EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "", "", "USRC12400002", "", "USRC12400003", "" }));

    h.ui.answer ("Yes");
    EXPECT_TRUE (commitIsrc (h.session, 0, "", 1));
    EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "", "", "", "", "", "" }));
}

TEST (TrackDataEditing, TitleAndPerformerLimits)
{
    ProjectHarness h;
    tracksWithPauses (h, 1);
    const auto tooLong = juce::String::repeatedString ("x", 161);

    // Row 1 given to the commits is rows[0], track 1's index-1 row; 160 characters is still
    // accepted.
    EXPECT_TRUE (commitTrackTitle (h.session, 1, juce::String::repeatedString ("x", 160)));
    EXPECT_EQ (h.project.rows[0]->title.length(), 160);
    EXPECT_EQ (h.undoManager.getUndoDescription(), "Change CD text title data");

    // One OK for each refused edit; none of the refusals touches the stored 160-character title.
    h.ui.answer ("OK").answer ("OK").answer ("OK");
    EXPECT_FALSE (commitTrackTitle (h.session, 1, tooLong));
    EXPECT_FALSE (commitTrackTitle (h.session, 1, juce::CharPointer_UTF8 ("Don\xe2\x80\x99t")));
    EXPECT_FALSE (commitTrackPerformer (h.session, 1, "tab\there"));
    EXPECT_EQ (h.ui.transcript(), juce::StringArray ({ "Error!|Expression too long, 160 characters allowed.",
                                                       "Error!|Only ISO 8859-1 characters accepted.",
                                                       "Error!|Only ISO 8859-1 characters accepted." }));
    EXPECT_EQ (h.project.rows[0]->title.length(), 160);

    // Leading and trailing spaces are stored without trimming.
    EXPECT_TRUE (commitTrackPerformer (h.session, 1, "  Spaced  "));
    EXPECT_EQ (h.project.rows[0]->performer, "  Spaced  ") << "kept as typed";
    EXPECT_EQ (h.ui.boxes.size(), 3u) << "one track: no question";
}

TEST (TrackDataEditing, PerformerForAllTracksIsOneUndoStep)
{
    ProjectHarness h;
    tracksWithPauses (h, 3);

    // With several tracks a performer commit asks about the other tracks. Yes sets the disc
    // performer and every index-1 row, leaves pause rows empty, and all of it undoes together.
    h.ui.answer ("Yes");
    EXPECT_TRUE (commitTrackPerformer (h.session, 1, "Band"));
    EXPECT_EQ (h.ui.transcript(), juce::StringArray ("|Apply this performer name for all tracks?"));
    EXPECT_EQ (h.project.discPerformer, "Band");

    for (auto& row : h.project.rows)
        EXPECT_EQ (row->performer, row->index == 1 ? "Band" : "");

    EXPECT_TRUE (h.undoManager.undo());
    EXPECT_TRUE (h.project.discPerformer.isEmpty());

    for (auto& row : h.project.rows)
        EXPECT_TRUE (row->performer.isEmpty());

    EXPECT_FALSE (h.undoManager.canUndo());
}

TEST (TrackDrop, FirstTrackBelowTheSecondAndBack)
{
    ProjectHarness h;
    tracksWithPauses (h, 3);
    h.project.firstRow->isrc = "USRC12400001";
    h.project.rows[1]->isrc = "USRC12400002"; // on track 2's pause row
    const auto original = h.shape();

    // Track 1 (rows 0 and 1) dropped before track 3 (row 4).
    const auto selected = dropTracks (h.session, { 0, 2, 4, 150 });
    // dropTracks returns the moved track's index-1 row in its new place: 3, because track 1 now
    // fills rows 2 and 3.
    EXPECT_EQ (selected, 3);
    EXPECT_EQ (h.shape(),
               (Shape { { 1, 0, 150 }, { 1, 1, 2000 }, { 2, 0, 150 }, { 2, 1, 1000 }, { 3, 0, 150 }, { 3, 1, 3000 } }));
    EXPECT_EQ (h.project.rows[0]->title, "song 2");
    // Each code moves with its track: track 1's code leaves row 0 for its new pause row, and track
    // 2's pause-row code moves onto row 0.
    EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "USRC12400002", "", "USRC12400001", "", "", "" }));
    EXPECT_EQ (h.undoManager.getUndoDescription(), "Drop tracks");

    EXPECT_TRUE (h.undoManager.undo());
    EXPECT_EQ (h.shape(), original);
    EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "USRC12400001", "", "USRC12400002", "", "", "" }));
    // The whole drop was a single undo step.
    EXPECT_FALSE (h.undoManager.canUndo());

    // And the other way: track 2 (rows 2 and 3) dropped before row 0.
    EXPECT_TRUE (h.undoManager.redo());
    // After redo, "song 1" is track 2 on rows 2 and 3; moving it back to the top returns 1, its
    // index-1 row.
    EXPECT_EQ (dropTracks (h.session, { 2, 2, 0, 150 }), 1);
    EXPECT_EQ (h.shape(), original);
    EXPECT_EQ (h.project.rows[0]->title, "song 1");
    EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "USRC12400001", "", "USRC12400002", "", "", "" }));
}

TEST (TrackDrop, TheNewFirstTracksPauseGoesWhenSilentOrNoLongerThanRowZero)
{
    // Row 0 already is the 150 frames before track 1: a pause that comes first keeps only what
    // is longer than that, and only when it has audio of its own.
    const struct
    {
        int length;
        bool hasAudio;
        Shape expected;
    } cases[] = {
        { 400, true, { { 1, 0, 150 }, { 1, 0, 250 }, { 1, 1, 2000 }, { 2, 1, 1000 } } },
        { 400, false, { { 1, 0, 150 }, { 1, 1, 2000 }, { 2, 1, 1000 } } },
        { 150, true, { { 1, 0, 150 }, { 1, 1, 2000 }, { 2, 1, 1000 } } },
        { 100, true, { { 1, 0, 150 }, { 1, 1, 2000 }, { 2, 1, 1000 } } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + (c.hasAudio ? " frames of audio" : " silent frames"));
        ProjectHarness h;
        tracksWithPauses (h, 1);
        auto& pause = h.add (2, 0, c.length);

        if (c.hasAudio)
        {
            pause.fileName = "two.wav";
            pause.folder = "/music";
        }

        h.add (2, 1, 2000);

        // Track 2 moves before row 0; the old track 1 never had a pause row, so it becomes track 2
        // without one.
        dropTracks (h.session, { 2, 2, 0, 0 });
        EXPECT_EQ (h.shape(), c.expected);

        if (c.hasAudio && c.length > 150)
        {
            // rows[0] is the kept pause row of 400 − 150 = 250 frames, reading its file from frame
            // 150.
            EXPECT_EQ (h.project.rows[0]->fileOffset.getTotalFrames(), 150);
        }
    }
}

TEST (TrackDrop, DroppingOntoItselfChangesNothing)
{
    ProjectHarness h;
    tracksWithPauses (h, 3);
    h.project.firstRow->isrc = "USRC12400001";
    h.project.rows[1]->isrc = "USRC12400002";
    const RowList rowObjects = h.project.rows;

    // Each move leaves the order as it is: a track onto its own first row, onto the row just after
    // itself, or before the track that already follows it, or a dropRow of -1.
    for (auto drop : { TrackDrop { 0, 2, 0, 150 }, TrackDrop { 0, 2, 2, 150 }, TrackDrop { 2, 2, 4, 150 },
                       TrackDrop { 2, 2, 2, 150 }, TrackDrop { 2, 2, -1, 150 } })
        EXPECT_EQ (dropTracks (h.session, drop), -1) << drop.firstRow << " " << drop.dropRow;

    // The list must still hold the same row objects in the same order, and no undo step may be
    // recorded.
    EXPECT_EQ (h.project.rows, rowObjects);
    EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "USRC12400001", "", "USRC12400002", "", "", "" }));
    EXPECT_FALSE (h.undoManager.canUndo());
}

TEST (TrackDrop, ANewFirstTrackWithoutIsrcLeavesRowZeroWithout)
{
    // Row 0's code belongs to whichever track comes first; after a drop it must not stay behind
    // on row 0 while the track it names also carries it on its new pause row.
    for (auto drop : { TrackDrop { 0, 2, 4, 150 } /* track 1 below track 2 */,
                       TrackDrop { 2, 2, 0, 150 } /* track 2 above track 1 */ })
    {
        SCOPED_TRACE (drop.dropRow);
        ProjectHarness h;
        tracksWithPauses (h, 3);
        // Only row 0 has a code, so the track that becomes first brings none with it.
        h.project.firstRow->isrc = "USRC12400001";

        dropTracks (h.session, drop);
        EXPECT_EQ (h.project.rows[0]->title, "song 2");
        // Row 0 ends up without a code, and track 1's code sits on its new pause row, getRow 2.
        EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "", "", "USRC12400001", "", "", "" }));

        EXPECT_TRUE (h.undoManager.undo());
        // Undo puts the code back on row 0.
        EXPECT_EQ (isrcs (h.project), juce::StringArray ({ "USRC12400001", "", "", "", "", "" }));
    }
}
