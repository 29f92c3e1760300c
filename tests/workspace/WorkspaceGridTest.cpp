/*
 * Drives the real workspace and its track grid through the main window: loading files, reading
 * cells and the total-length label, undo and redo, the stored column layout, the physical-CD
 * master's columns and the header performer offered to tracks. Each test queues scripted answers
 * and file choices on ui before the call that asks for them, in the order the workspace asks.
 */
#include "settings/StoredSettings.h"
#include "support/AudioFixtures.h"
#include "workspace/TableEditor.h"
#include "workspace/WorkspaceFixture.h"

#include <cstdlib>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// Gives queued asynchronous updates 50 ms to reach the grid and labels before a test reads them.
void pump() { pumpMessages (50); }

/** The real workspace in its main window, holding the track grid. */
class WorkspaceGrid : public WorkspaceTest
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        workspace = &open();
    }

    /** Closes the window and opens a new one whose master-type question gets this answer. */
    void reopen (const juce::String& masterTypeAnswer)
    {
        // The old window goes first, so it stores its settings and releases its focus before the
        // new one opens.
        window = nullptr;
        workspace = &open (masterTypeAnswer);
    }

    juce::String cellText (int row, int columnId)
    {
        // getCellComponent takes the column id first; it gives null for a cell with no component,
        // which shows up here as "<no cell>" rather than a crash.
        auto* cell = workspace->getGrid().getGrid().getCellComponent (columnId, row);
        return cell != nullptr ? dynamic_cast<TableEditor&> (*cell).getText() : "<no cell>";
    }

    juce::String totalLength() { return findChild<juce::Label> (*workspace, "totalLengthLabel").getText(); }

    TemporaryFolder folder;
    MainComponent* workspace = nullptr;
};
} // namespace

TEST_F (WorkspaceGrid, LoadingFilesFillsTheGridAsOneUndoStep)
{
    // A 75-frame default pause gives the one-second pause rows ("00:01:00") between tracks; the
    // first row is the disc's two-second pause.
    StoredSettings::getInstance()->getProperties().setValue ("defaultpause", 75);
    // 588 samples make one CD frame, so 588 * 75 * 20 is 20 seconds; the extra 100 samples leave a
    // partial last frame.
    const juce::Array<juce::File> files { makeCDTone (folder / "Second Song.wav", 588 * 75 * 20 + 100),
                                          makeTone (folder / "first song.flac", 588 * 75 * 18, "-r 44100 -c 2 -b 16"),
                                          makeTone (folder / "Third.aiff", 588 * 75 * 24, "-r 44100 -c 1 -b 24") };
    ui.chooseNext (files).answer ("Yes").answer ("OK");

    ASSERT_TRUE (workspace->loadFiles());
    pump();

    auto& grid = workspace->getGrid().getGrid();
    ASSERT_EQ (grid.getNumRows(), 6);
    // The grid's order is not the chooser's order: "first song.flac" comes before "Second
    // Song.wav".
    const juce::StringArray names { "", "first song.flac", "", "Second Song.wav", "", "Third.aiff" };
    const juce::StringArray durations { "00:02:00", "00:18:00", "00:01:00", "00:20:00", "00:01:00", "00:24:00" };

    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (cellText (r, 6), names[r]) << r;
        EXPECT_EQ (cellText (r, 5), durations[r]) << r;
    }

    EXPECT_EQ (cellText (3, 8), "Second Song");
    // 150 + 75 * 2 frames of pause, 10 frames of index offset per track, the audio, and the
    // last partial frame of "Second Song" does not reach the lead-out: it is not the last row.
    EXPECT_EQ (totalLength(), CDDuration (150 + 150 + 30 + 75 * (18 + 20 + 24)).toString());

    // Screenshots of the loaded disc help reviews; they are written only when asked for.
    if (const auto* screens = std::getenv ("VANTRELL_SCREENSHOT_DIR"))
    {
        workspace->getGrid().selectRow (2, true);
        pump();
        const auto image = workspace->createComponentSnapshot (workspace->getLocalBounds());
        juce::FileOutputStream out (juce::File (screens).getChildFile ("workspace-loaded-disc.png"));
        // FileOutputStream appends to an existing file, so rewinding and truncating replaces an
        // earlier screenshot instead of adding to it.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    auto& undo = workspace->getUndoManager();
    EXPECT_EQ (undo.getUndoDescription(), "Add file(s)");
    EXPECT_TRUE (undo.undo());
    pump();
    EXPECT_EQ (grid.getNumRows(), 0);
    EXPECT_EQ (totalLength(), "00:00:00");
    EXPECT_FALSE (undo.canUndo());

    EXPECT_TRUE (undo.redo());
    pump();
    EXPECT_EQ (grid.getNumRows(), 6);
    EXPECT_EQ (cellText (5, 8), "Third");

    // Validation shows a wrong MCN check digit in the MCN field while it asks.
    workspace->getProject().mcn = "4006381333932";
    workspace->refreshHeaderFields (false);
    // "No" declines to ignore the bad check digit, so validation fails.
    ui.answer ("No");
    EXPECT_FALSE (workspace->validateProject());
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1],
               "|Invalid MCN checksum digit found at position 13!\n\nFound: 2\nCorrect value: 1\n\nIgnore?");
    // The message counts from 1 and the highlighted range from 0, so position 13 is the range 12
    // to 13.
    EXPECT_EQ (editor ("mcnEditor").getHighlightedRegion(), juce::Range<int> (12, 13));

    workspace->getProject().mcn = "4006381333931";
    // A correct check digit asks nothing, so no answer is queued.
    EXPECT_TRUE (workspace->validateProject());
}

TEST_F (WorkspaceGrid, ColumnLayoutIsStoredAndRestored)
{
    auto& header = workspace->getGrid().getGrid().getHeader();
    header.setColumnWidth (8, 300);
    header.moveColumn (9, 0);
    // Destroying the window is what writes the layout to the settings checked below.
    window = nullptr;

    EXPECT_TRUE (StoredSettings::getInstance()->getProperties().getValue ("defaulttablelayout").isNotEmpty());
    workspace = &open();

    auto& restored = workspace->getGrid().getGrid().getHeader();
    EXPECT_EQ (restored.getColumnWidth (8), 300);
    EXPECT_EQ (restored.getColumnIdOfIndex (0, true), 9);
}

TEST_F (WorkspaceGrid, PhysicalCDMasterHasNoFileNameColumn)
{
    reopen (audioCD);

    auto& header = workspace->getGrid().getGrid().getHeader();
    EXPECT_EQ (header.getNumColumns (true), 5);
    // Searching hidden columns as well shows the file-name column (id 6) is absent, not merely
    // hidden.
    EXPECT_EQ (header.getIndexOfColumnId (6, false), -1);
    EXPECT_FALSE (
        workspace->getGrid().getGrid().isInterestedInDragSource ({ "1", &workspace->getGrid().getGrid(), {} }));
}

TEST_F (WorkspaceGrid, HeaderPerformerOffersItselfToEveryTrack)
{
    const juce::Array<juce::File> files { makeCDTone (folder / "a.wav", 588 * 400),
                                          makeCDTone (folder / "b.wav", 588 * 400) };
    ui.chooseNext (files).answer ("No").answer ("OK");
    ASSERT_TRUE (workspace->loadFiles());

    ui.answer ("Yes");
    enter ("performerEditor", "The Band");
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1], "|Apply this performer name for all tracks?");
    EXPECT_EQ (cellText (1, 9), "The Band");
    EXPECT_EQ (cellText (3, 9), "The Band");
    // Row 2 is the pause between the two tracks.
    EXPECT_EQ (cellText (2, 9), "") << "pause rows get none";

    // Tracks have performers now: no question.
    const auto boxes = ui.boxes.size();
    enter ("performerEditor", "Other");
    // An unchanged box count shows no question was asked; the tracks keep their performer.
    EXPECT_EQ (ui.boxes.size(), boxes);
    EXPECT_EQ (cellText (1, 9), "The Band");

    auto& undo = workspace->getUndoManager();
    // The first undo takes back "Other"; the second takes back "The Band" together with the track
    // performers.
    EXPECT_TRUE (undo.undo());
    EXPECT_TRUE (undo.undo());
    pump();
    EXPECT_EQ (editor ("performerEditor").getText(), "");
    EXPECT_EQ (cellText (1, 9), "") << "one undo step takes back the disc and the tracks";
}
