#include "gui_support/RealTimeDummyDevice.h"
#include "support/FilesetFixtures.h"
#include "workspace/WorkspaceFixture.h"

#include <cstdlib>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             {},
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             now,
             position,
             now,
             1,
             false };
}

/** Presses the button with the mouse, lets the pressed button be drawn, and lets go after
    holdMs in all. The message loop sleeps for the rest of the hold: the button's repeat timer
    would ask the real pointer, which is elsewhere. */
void clickWithMouse (juce::Button& button, int holdMs = 60)
{
    // Through the component's public mouse interface, as the peer delivers the events.
    juce::Component& target = button;
    const auto event = mouseAt (button, button.getLocalBounds().getCentre().toFloat());
    const auto drawnFor = 60;
    target.mouseDown (event);
    pumpMessages (drawnFor);
    juce::Thread::sleep (juce::jmax (0, holdMs - drawnFor));
    target.mouseUp (event);
    pumpMessages (50);
}

/** The workspace with a three-track disc and the real-time dummy output:
    row 0 pause, 1 track 1, 2 pause, 3 track 2, 4 pause, 5 track 3. */
class Transport : public WorkspaceTest
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        workspace = &open();
        const auto tone = makeCDTone (folder / "tone.wav", 588 * 450);
        auto& project = workspace->getProject();
        project.rows = { fileRow (1, 1, tone, 400, 0, leadingSilence), pauseRow (2, 0, 75),
                         fileRow (2, 1, tone, 400, 0, 10), pauseRow (3, 0, 75), fileRow (3, 1, tone, 400, 0, 10) };
        workspace->refreshProject();
        workspace->loadTimeline();
    }

    bool openDevice (double rate = 44100.0)
    {
        return RealTimeDummyDeviceType::openIn (panel().getAudioOutput().getDeviceManager(), rate);
    }

    TransportPanel& panel() { return workspace->getTransportPanel(); }
    MultipleAudioTransportSource& transport() { return panel().getTransport(); }
    CustomGridModel& grid() { return workspace->getGrid(); }
    TransportButton& button (const char* id) { return findChild<TransportButton> (*workspace, id); }
    juce::String label() { return findChild<juce::Label> (*workspace, "positionLabel").getText(); }

    const IndexItem& row (int i) { return *workspace->getProject().getRow (i); }
    double startSeconds (int i) { return row (i).start.getTotalFrames() / 75.0; }
    int positionFrames() { return (int) (transport().getPositionSeconds() * 75.0); }

    /** Selects a row as a click in the grid does, which also moves the position there. */
    void select (int i)
    {
        grid().selectRow (i, true);
        pumpMessages (50);
    }

    void play()
    {
        button ("playButton").triggerClick();
        ASSERT_TRUE (pumpUntil ([this] {
            return transport().isPlaying() && panel().isDisplayRunning()
                   && button ("playButton").getSymbolKind() == TransportButton::SymbolKind::pause;
        }));
    }

    static constexpr int leadingSilence = 150;
    TemporaryFolder folder;
    MainComponent* workspace = nullptr;
};
} // namespace

TEST_F (Transport, WithoutAnOutputDevicePlaySaysOnceWhereToChooseOne)
{
    if (panel().getAudioOutput().hasOutputDevice())
        GTEST_SKIP() << "this machine has an output device";

    select (1);
    ui.answer ("OK");
    button ("playButton").triggerClick();
    pumpMessages (200);

    ASSERT_EQ (ui.boxes.size(), 2u); // the master type, then this
    EXPECT_EQ (ui.boxes[1].icon, MessageIcon::warning);
    EXPECT_EQ (ui.boxes[1].title, "Warning!");
    EXPECT_EQ (ui.boxes[1].text, "No audio output is available, so the disc can't be played.\n\n"
                                 "Choose an output device in \"Tools > Audio Settings\".");
    EXPECT_FALSE (transport().isPlaying());
    EXPECT_FALSE (panel().isDisplayRunning());
    EXPECT_FALSE (button ("playButton").getToggleState());

    // The workspace works on: the grid still moves the position.
    select (3);
    EXPECT_EQ (positionFrames(), row (3).start.getTotalFrames());

    // Choosing a device later (Tools > Audio Settings) plays at once.
    ASSERT_TRUE (openDevice());
    play();
    EXPECT_EQ (ui.boxes.size(), 2u);
}

TEST_F (Transport, PlayFollowsTheRowsAndPreviousNextAndPauseMoveAsACDPlayerDoes)
{
    ASSERT_TRUE (openDevice());
    select (1);
    play();
    EXPECT_EQ (button ("playButton").getSymbolKind(), TransportButton::SymbolKind::pause);
    EXPECT_EQ (button ("playButton").getTooltip(), "Pause playback of selected index");
    EXPECT_TRUE (button ("playButton").getToggleState());

    // Near the end of track 1 the selection follows into the pause of track 2, then track 2.
    panel().seekTo (startSeconds (2) - 0.3);
    EXPECT_TRUE (transport().isPlaying()) << "a seek while playing plays on";
    EXPECT_TRUE (pumpUntil ([this] { return grid().getSelectedRow() == 2; }, 3000));
    EXPECT_TRUE (pumpUntil ([this] { return grid().getSelectedRow() == 3; }, 3000));

    // Cursor-down goes to the next track's start and plays on.
    press (*workspace, juce::KeyPress (juce::KeyPress::downKey));
    ASSERT_TRUE (pumpUntil ([this] { return grid().getSelectedRow() == 5; }, 3000));
    EXPECT_TRUE (transport().isPlaying());
    EXPECT_LT (std::abs (transport().getPositionSeconds() - startSeconds (5)), 0.5);

    // Play again pauses; the display stops with the play symbol back.
    button ("playButton").triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return ! panel().isDisplayRunning(); }));
    EXPECT_FALSE (transport().isPlaying());
    EXPECT_EQ (button ("playButton").getSymbolKind(), TransportButton::SymbolKind::play);
    EXPECT_EQ (button ("playButton").getTooltip(), "Play selected index");
    EXPECT_FALSE (button ("playButton").getToggleState());

    // Next in the last track does nothing.
    clickWithMouse (button ("nextButton"));
    EXPECT_EQ (grid().getSelectedRow(), 5);

    // 3 s into a track a click on previous returns to its start; 1.5 s in, to the track before.
    panel().seekTo (startSeconds (5) + 3.0);
    clickWithMouse (button ("previousButton"));
    EXPECT_EQ (grid().getSelectedRow(), 5);
    EXPECT_EQ (positionFrames(), row (5).start.getTotalFrames());

    panel().seekTo (startSeconds (5) + 1.5);
    clickWithMouse (button ("previousButton"));
    EXPECT_EQ (grid().getSelectedRow(), 3);
    EXPECT_EQ (positionFrames(), row (3).start.getTotalFrames());

    // Cursor-up always goes to the track before, however far in.
    panel().seekTo (startSeconds (3) + 3.0);
    press (*workspace, juce::KeyPress (juce::KeyPress::upKey));
    ASSERT_TRUE (pumpUntil ([this] { return grid().getSelectedRow() == 1; }, 2000));
    EXPECT_EQ (positionFrames(), row (1).start.getTotalFrames());
}

TEST_F (Transport, HoldingPreviousOrNextScansASecondAndStopsAFrameBeforeTheDiscsEnd)
{
    ASSERT_TRUE (openDevice());
    select (3);
    panel().seekTo (startSeconds (3) + 2.0);

    clickWithMouse (button ("nextButton"), 400);
    EXPECT_NEAR (transport().getPositionSeconds(), startSeconds (3) + 3.0, 1.0 / 44100.0);

    clickWithMouse (button ("previousButton"), 400);
    EXPECT_NEAR (transport().getPositionSeconds(), startSeconds (3) + 2.0, 1.0 / 44100.0);
    EXPECT_EQ (grid().getSelectedRow(), 3) << "a scan is not a jump between tracks";

    select (5);
    const auto discEnd = row (5).start.getTotalFrames() + row (5).length.getTotalFrames() + row (5).indexOffset;
    panel().seekTo (discEnd / 75.0 - 0.5);
    clickWithMouse (button ("nextButton"), 400);
    EXPECT_EQ (positionFrames(), discEnd - 1);
}

TEST_F (Transport, TheLabelCountsDownThroughARowsLeadingSilenceThenUp)
{
    ASSERT_TRUE (openDevice());
    select (1);
    EXPECT_EQ (label(), "00:02") << "two seconds of silence lie ahead";
    EXPECT_EQ (panel().updatePositionDisplay(), -leadingSilence);
    play();

    juce::StringArray seen { label() };
    pumpUntil (
        [&] {
            if (label() != seen[seen.size() - 1])
                seen.add (label());
            return seen.size() >= 4 && seen[seen.size() - 1] == "00:02";
        },
        6000);

    // Once the first frame has sounded, less than two seconds are left to go.
    if (seen[0] == "00:02")
        seen.remove (0);

    EXPECT_EQ (seen, juce::StringArray ({ "00:01", "00:00", "00:01", "00:02" })) << seen.joinIntoString (" ");
    EXPECT_GT (panel().updatePositionDisplay(), 0);
    EXPECT_EQ (grid().getSelectedRow(), 1);
}

TEST_F (Transport, DraggingTheSliderToItsEndPausesOneFrameBeforeTheRowsEnd)
{
    ASSERT_TRUE (openDevice());
    select (1);
    play();

    auto& slider = findChild<TransportSlider> (*workspace, "positionSlider");
    juce::Component& target = slider;
    const auto pastTheEnd = mouseAt (slider, { (float) slider.getWidth() + 50.0f, 12.0f });
    target.mouseDown (mouseAt (slider, { 2.0f, 12.0f }));
    target.mouseDrag (pastTheEnd);
    target.mouseUp (pastTheEnd);
    pumpMessages (300);

    EXPECT_FALSE (transport().isPlaying());
    EXPECT_FALSE (panel().isDisplayRunning());
    const auto rowLength = row (1).length.getTotalFrames() + row (1).indexOffset;
    EXPECT_EQ (positionFrames(), row (1).start.getTotalFrames() + rowLength - 1);
    EXPECT_NEAR (slider.getValue(), 1.0, 1.5 / rowLength) << "the slider stays where it was let go";
    EXPECT_EQ (grid().getSelectedRow(), 1);

    // Playing on sounds that last frame and carries on into the next row.
    play();
    EXPECT_TRUE (pumpUntil ([this] { return grid().getSelectedRow() == 2; }, 2000));

    if (const auto* screens = std::getenv ("VANTRELL_SCREENSHOT_DIR"))
    {
        const auto image = workspace->createComponentSnapshot (workspace->getLocalBounds());
        juce::FileOutputStream out (juce::File (screens).getChildFile ("transport-playing.png"));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

TEST_F (Transport, AtFortyEightKilohertzTheDisplayStillFollowsTheDiscsTime)
{
    ASSERT_TRUE (openDevice (48000.0));
    select (3);
    EXPECT_EQ (positionFrames(), row (3).start.getTotalFrames());
    play();

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto from = transport().getPositionSeconds();
    pumpMessages (1000);
    const auto played = transport().getPositionSeconds() - from;
    const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    // Output samples at 48 kHz count as disc seconds: one second of playing is one second on the disc.
    EXPECT_NEAR (played, elapsed, 0.25);
    EXPECT_EQ (grid().getSelectedRow(), 3);
}

TEST_F (Transport, PlayWithNothingSelectedSelectsTheFirstTrackStartAndPlaysFromThePosition)
{
    ASSERT_TRUE (openDevice());
    grid().getGrid().deselectAllRows();
    pumpMessages (50);
    ASSERT_EQ (grid().getSelectedRow(), -1);

    play();
    EXPECT_EQ (grid().getSelectedRow(), 1);

    // The position stood at the disc's start, outside row 1, so the selection moved it there.
    EXPECT_GE (positionFrames(), row (1).start.getTotalFrames());
    EXPECT_LT (positionFrames(), row (1).start.getTotalFrames() + 75);
}
