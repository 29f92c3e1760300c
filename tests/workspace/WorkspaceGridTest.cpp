#include "app/StoredSettings.h"
#include "style/TevranoLookAndFeel.h"
#include "support/AudioFixtures.h"
#include "support/ScriptedInteraction.h"
#include "workspace/MainComponent.h"
#include "workspace/TableEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

/** The real workspace in a window, with its settings in a fresh folder of the test. */
class WorkspaceGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StoredSettings::deleteInstance();
        ::setenv ("XDG_CONFIG_HOME", (folder / "config").getFullPathName().toRawUTF8(), 1);
        juce::LookAndFeel::setDefaultLookAndFeel (TevranoLookAndFeel::getInstance());

        ui.answer ("Individual Files (WAV, AIFF, FLAC)");
        window = std::make_unique<juce::DocumentWindow> ("Zamun Vantrell App", juce::Colours::lightgrey, 0);
        workspace = new MainComponent (ui);
        workspace->setSize (900, 620);
        window->setContentOwned (workspace, true);
        window->setVisible (true);
        pump();
    }

    void TearDown() override
    {
        window = nullptr;
        StoredSettings::deleteInstance();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        ::unsetenv ("XDG_CONFIG_HOME");
        pump();
    }

    juce::String cellText (int row, int columnId)
    {
        auto* cell = workspace->getGrid().getGrid().getCellComponent (columnId, row);
        return cell != nullptr ? dynamic_cast<TableEditor&> (*cell).getText() : "<no cell>";
    }

    juce::String totalLength()
    {
        auto* label = dynamic_cast<juce::Label*> (workspace->findChildWithID ("totalLengthLabel"));
        return label != nullptr ? label->getText() : "<no label>";
    }

    TemporaryFolder folder;
    ScriptedInteraction ui;
    std::unique_ptr<juce::DocumentWindow> window;
    MainComponent* workspace = nullptr;
};
} // namespace

TEST_F (WorkspaceGrid, LoadingFilesFillsTheGridAsOneUndoStep)
{
    StoredSettings::getInstance()->getProperties().setValue ("defaultpause", 75);
    const juce::Array<juce::File> files { makeCDTone (folder / "Second Song.wav", 588 * 75 * 20 + 100),
                                           makeTone (folder / "first song.flac", 588 * 75 * 18, "-r 44100 -c 2 -b 16"),
                                           makeTone (folder / "Third.aiff", 588 * 75 * 24, "-r 44100 -c 1 -b 24") };
    ui.chooseNext (files).answer ("Yes").answer ("OK");

    ASSERT_TRUE (workspace->loadFiles());
    pump();

    auto& grid = workspace->getGrid().getGrid();
    ASSERT_EQ (grid.getNumRows(), 6);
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
    ui.answer ("No");
    EXPECT_FALSE (workspace->validateProject());
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1],
               "|Invalid MCN checksum digit found at position 13!\n\nFound: 2\nCorrect value: 1\n\nIgnore?");
    auto* mcnField = dynamic_cast<juce::TextEditor*> (workspace->findChildWithID ("mcnEditor"));
    ASSERT_NE (mcnField, nullptr);
    EXPECT_EQ (mcnField->getHighlightedRegion(), juce::Range<int> (12, 13));

    workspace->getProject().mcn = "4006381333931";
    EXPECT_TRUE (workspace->validateProject());
}

TEST_F (WorkspaceGrid, ColumnLayoutIsStoredAndRestored)
{
    auto& header = workspace->getGrid().getGrid().getHeader();
    header.setColumnWidth (8, 300);
    header.moveColumn (9, 0);
    window = nullptr;

    EXPECT_TRUE (StoredSettings::getInstance()->getProperties().getValue ("defaulttablelayout").isNotEmpty());

    ui.answer ("Individual Files (WAV, AIFF, FLAC)");
    window = std::make_unique<juce::DocumentWindow> ("again", juce::Colours::lightgrey, 0);
    workspace = new MainComponent (ui);
    window->setContentOwned (workspace, false);

    auto& restored = workspace->getGrid().getGrid().getHeader();
    EXPECT_EQ (restored.getColumnWidth (8), 300);
    EXPECT_EQ (restored.getColumnIdOfIndex (0, true), 9);
}

TEST_F (WorkspaceGrid, PhysicalCDMasterHasNoFileNameColumn)
{
    window = nullptr;
    ui.answer ("Audio CD (Physical Disc)");
    window = std::make_unique<juce::DocumentWindow> ("cd", juce::Colours::lightgrey, 0);
    workspace = new MainComponent (ui);
    window->setContentOwned (workspace, false);

    auto& header = workspace->getGrid().getGrid().getHeader();
    EXPECT_EQ (header.getNumColumns (true), 5);
    EXPECT_EQ (header.getIndexOfColumnId (6, false), -1);
    EXPECT_FALSE (workspace->getGrid().getGrid().isInterestedInDragSource ({ "1", &workspace->getGrid().getGrid(), {} }));
}

TEST_F (WorkspaceGrid, HeaderPerformerOffersItselfToEveryTrack)
{
    const juce::Array<juce::File> files { makeCDTone (folder / "a.wav", 588 * 400),
                                           makeCDTone (folder / "b.wav", 588 * 400) };
    ui.chooseNext (files).answer ("No").answer ("OK");
    ASSERT_TRUE (workspace->loadFiles());

    auto* performer = dynamic_cast<juce::TextEditor*> (workspace->findChildWithID ("performerEditor"));
    ASSERT_NE (performer, nullptr);
    const auto typeIntoPerformer = [&] (const juce::String& text)
    {
        performer->grabKeyboardFocus();
        performer->setText (text, true);
        workspace->grabKeyboardFocus();
        pump();
    };

    ui.answer ("Yes");
    typeIntoPerformer ("The Band");
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1], "|Apply this performer name for all tracks?");
    EXPECT_EQ (cellText (1, 9), "The Band");
    EXPECT_EQ (cellText (3, 9), "The Band");
    EXPECT_EQ (cellText (2, 9), "") << "pause rows get none";

    // Tracks have performers now: no question.
    const auto boxes = ui.boxes.size();
    typeIntoPerformer ("Other");
    EXPECT_EQ (ui.boxes.size(), boxes);
    EXPECT_EQ (cellText (1, 9), "The Band");

    auto& undo = workspace->getUndoManager();
    EXPECT_TRUE (undo.undo());
    EXPECT_TRUE (undo.undo());
    pump();
    EXPECT_EQ (performer->getText(), "");
    EXPECT_EQ (cellText (1, 9), "") << "one undo step takes back the disc and the tracks";
}
