/*
 * Tests where the main window is placed and how the application's dialogs look and answer.
 * AlertVisitor polls on a timer until an AlertWindow is the modal component and on screen, then
 * runs the test's callback on it once; each test creates one before a blocking showMessage or
 * showForm call, so the callback runs inside that call's modal loop. PlacementWitness sits between
 * the main window and the scripted interaction, recording the main window's bounds whenever a
 * message box is asked and passing every call on to the script. The drag test drives the mouse
 * through the window's peer and compares header pixels from before and after the drag.
 */
#include "app/WindowInteraction.h"
#include "workspace/TableEditor.h"
#include "workspace/WorkflowFixture.h"

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** Acts on the alert window once it is modal on the screen. */
class AlertVisitor final : private juce::Timer
{
public:
    explicit AlertVisitor (std::function<void (juce::AlertWindow&)> visitToRun) : visit (std::move (visitToRun))
    {
        // Polls every 20 ms; the ticks are delivered by the message loop that a modal show runs,
        // so the visitor must exist before the show call blocks.
        startTimer (20);
    }

    // Lets the test check that the callback ran; it stays false if no alert ever became modal and
    // showing.
    bool visited = false;

private:
    void timerCallback() override
    {
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());

        // Ticks where the modal component is something else, or the alert is not yet on screen,
        // are skipped so the callback sees the alert laid out.
        if (alert == nullptr || ! alert->isShowing())
            return;

        // Stopping before the visit keeps it to a single run even if the visit pumps messages or
        // its alert stays up.
        stopTimer();
        visited = true;
        visit (*alert);
    }

    std::function<void (juce::AlertWindow&)> visit;
};

/** Notes where the main window stands while the first question of the workspace is asked. */
class PlacementWitness final : public UserInteraction
{
public:
    explicit PlacementWitness (ScriptedInteraction& s) : script (s) {}

    // Keeps the bounds of the last MainWindow found on the desktop at the moment of the question,
    // then answers through the script so the scripted answers are used in order.
    int showMessage (const MessageBox& box) override
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = dynamic_cast<MainWindow*> (desktop.getComponent (i)))
                windowDuringQuestion = window->getBounds();

        return script.showMessage (box);
    }

    juce::Array<juce::File> chooseFiles (const FileChooserRequest& r) override { return script.chooseFiles (r); }
    bool runJob (const JobWindow& w, const std::function<void (JobProgress&)>& job) override
    {
        return script.runJob (w, job);
    }

    // Remains an empty rectangle if no message box was asked.
    juce::Rectangle<int> windowDuringQuestion;

private:
    ScriptedInteraction& script;
};
} // namespace

TEST_F (WorkspaceTest, TheSavedWindowPlaceIsTakenBeforeTheMasterTypeQuestion)
{
    // The stored place as "x y width height"; the window is expected to stand there already while
    // the master type question is asked.
    StoredSettings::getInstance()->getProperties().setValue ("lastMainWindowPos", "130 110 900 640");
    PlacementWitness witness (ui);
    // The scripted answer to the master type question, which is asked while the window is being
    // built.
    ui.answer (individualFiles);
    window = std::make_unique<MainWindow> (witness);
    activate (*window);

    EXPECT_EQ (witness.windowDuringQuestion, juce::Rectangle<int> (130, 110, 900, 640));
    // The window does not move after the question has been answered.
    EXPECT_EQ (window->getBounds(), witness.windowDuringQuestion);
}

TEST_F (WorkspaceTest, BoxesFormsAndProgressWindowsAreCentredOnTheMainWindow)
{
    StoredSettings::getInstance()->getProperties().setValue ("lastMainWindowPos", "40 60 880 620");
    open();
    // The window takes its place from the stored position, so its centre is known before the box
    // is shown.
    const auto windowCentre = window->getScreenBounds().getCentre();

    // The application's own way of talking, with no component named: the main window is found.
    WindowInteraction windows;
    juce::Point<int> boxCentre;
    AlertVisitor closeBox ([&] (juce::AlertWindow& alert) {
        boxCentre = alert.getScreenBounds().getCentre();
        alert.exitModalState (0);
    });
    // Blocks in a modal loop until closeBox ends it with result 0.
    windows.showMessage ({ MessageIcon::question, {}, "Are you sure you want\n\nto delete track 2?", { "Yes", "No" } });
    ASSERT_TRUE (closeBox.visited);
    // One pixel of tolerance allows for integer rounding when an odd-sized box is centred.
    EXPECT_NEAR (boxCentre.x, windowCentre.x, 1);
    EXPECT_NEAR (boxCentre.y, windowCentre.y, 1);
}

TEST_F (WorkspaceTest, FormsTakeTypedTextAndTheSliderValue)
{
    open();
    WindowInteraction windows;

    Form form;
    form.box = { MessageIcon::question, "Client Information", {}, { "Ok", "Cancel" } };
    form.textFields = { { "CT", "Customer ID#", "OLD" }, { "QT", "Quotation/Sales ID#", "" } };
    form.note = "You can find your Customer ID# and Quotation/Sales ID# on the webpage where you downloaded this "
                "application.";

    AlertVisitor typeAndConfirm ([&] (juce::AlertWindow& alert) {
        auto* customer = alert.getTextEditor ("CT");
        auto* project = alert.getTextEditor ("QT");
        ASSERT_NE (customer, nullptr);
        ASSERT_NE (project, nullptr);
        EXPECT_EQ (customer->getText(), "OLD");
        // The first field's caption (18 pixels above it) starts below the icon (70 pixels, 5 from the top).
        EXPECT_GE (customer->getY() - 18, 75);
        auto& note = findChild<juce::Label> (alert, "formNote");
        EXPECT_EQ (note.getHeight(), 72);
        // The note takes 80 percent of the alert's width; for an alert 400 pixels wide that is
        // 320.
        EXPECT_EQ (note.getWidth(), alert.proportionOfWidth (0.8f));
        customer->setText ("DEMO-1001");
        project->setText ("Q-2002");
        saveScreenshot (alert, "dialog-client-information");
        // Return confirms, and showForm is expected to give 0, the first button's index.
        static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    });

    EXPECT_EQ (windows.showForm (form), 0);
    ASSERT_TRUE (typeAndConfirm.visited);
    // The typed text is written back into the form's fields once the form is confirmed.
    EXPECT_EQ (form.textFields[0].text, "DEMO-1001");
    EXPECT_EQ (form.textFields[1].text, "Q-2002");

    // A slider question: the value box on the right, escape cancels.
    Form spacing;
    spacing.box = { MessageIcon::question,
                    "Track spacing",
                    "Set the spacing (in seconds) to add between each of your tracks.\r\n\r\nIf you have already added "
                    "custom spacing (silence) to the ends of your files, please choose 0 below.",
                    { "Ok", "Cancel" } };
    // The checks below read these as minimum 0, maximum 4 and starting value 2.
    spacing.slider = FormSlider { 0, 4, 2 };

    AlertVisitor pickAndCancel ([&] (juce::AlertWindow& alert) {
        auto& slider = findChild<juce::Slider> (alert, "formSlider");
        EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (80, 0, 120, 16));
        EXPECT_EQ (slider.getParentComponent()->getWidth(), 240);
        EXPECT_EQ (slider.getMinimum(), 0.0);
        EXPECT_EQ (slider.getMaximum(), 4.0);
        EXPECT_EQ (slider.getValue(), 2.0);
        saveScreenshot (alert, "dialog-track-spacing");
        slider.setValue (3.0);
        static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    });

    // Escape is expected to give 1, the index of "Cancel" in the button list.
    EXPECT_EQ (windows.showForm (spacing), 1);
    ASSERT_TRUE (pickAndCancel.visited);

    // The disc number, confirmed with the return key.
    auto disc = spacing;
    disc.box = { MessageIcon::question, "Multi-disc", "Set the current disc number", { "Ok", "Cancel" } };
    disc.slider = FormSlider { 2, 100, 2 };
    AlertVisitor pickDisc ([&] (juce::AlertWindow& alert) {
        auto& slider = findChild<juce::Slider> (alert, "formSlider");
        slider.setValue (7.0);
        saveScreenshot (alert, "dialog-multi-disc-number");
        static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    });
    EXPECT_EQ (windows.showForm (disc), 0);
    // The chosen value is written back into the form's slider after return confirms.
    EXPECT_EQ (disc.slider->value, 7);

    // The three-button box: each button's text fits it.
    AlertVisitor lookAtButtons ([&] (juce::AlertWindow& alert) {
        for (auto* child : alert.getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
            {
                EXPECT_GE (button->getWidth(), button->getBestWidthForHeight (button->getHeight()))
                    << button->getButtonText();
            }
        }

        saveScreenshot (alert, "dialog-multi-disc-continue");
        // Modal result 3 is expected to come back from showMessage as 2, the third button counted
        // from zero.
        alert.exitModalState (3);
    });
    EXPECT_EQ (windows.showMessage (
                   { MessageIcon::question,
                     "Multi-Disc",
                     "Continue multi-disc upload?",
                     { "Yes - Clear current content", "No - Exit Software", "Cancel - Go back and make changes" } }),
               2);
}

TEST_F (WorkspaceTest, ADraggedRowsImageStaysInsideTheWindowAndLeavesNothingBehind)
{
    auto& workspace = open();
    TemporaryFolder folder;
    // Two tones of 588 * 300 samples each, that is 300 frames of 588 samples at 44100 Hz; the two
    // answers are for the questions that loadFiles asks.
    ui.chooseNext ({ makeCDTone (folder / "a.wav", 588 * 300), makeCDTone (folder / "b.wav", 588 * 300) })
        .answer ("Yes")
        .answer ("OK");
    ASSERT_TRUE (workspace.loadFiles());
    pumpMessages (100);

    auto& table = workspace.getGrid().getGrid();
    // The cell component in the track column of row 1 is the handle that starts a row drag.
    auto* handle = dynamic_cast<TableEditor*> (table.getCellComponent (CustomGridModel::trackColumn, 1));
    ASSERT_NE (handle, nullptr);
    const auto header = table.getHeader().getScreenBounds() - workspace.getScreenPosition();
    // The header area is snapshotted so any trace the drag image leaves behind can be found by
    // comparing pixels.
    const auto headerBefore = workspace.createComponentSnapshot (header, true, 1.0f);
    const auto childrenBefore = workspace.getNumChildComponents();
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();

    // The mouse as the window's peer reports it: press on track 1's handle, drag down.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto start = window->getLocalPoint (handle, handle->getLocalBounds().getCentre()).toFloat();
    const auto mouse = [&] (juce::Point<float> at, juce::ModifierKeys mods) {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        pumpMessages (30);
    };
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // A move with no buttons first puts the pointer on the handle, then the press follows at the
    // same point.
    mouse (start, {});
    mouse (start, down);

    // Six steps of 5 pixels carry the pointer 30 pixels down, far enough for the drag to start.
    for (int step = 1; step <= 6; ++step)
        mouse (start.translated (0.0f, 5.0f * (float) step), down);

    ASSERT_TRUE (workspace.isDragAndDropActive());

    // The image is painted by the workspace itself, not by a window of its own that the desktop
    // has to clean up after.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);

    // Over the header, then dropped back on the table.
    mouse (window->getLocalPoint (&table.getHeader(), table.getHeader().getLocalBounds().getCentre()).toFloat(), down);
    // Back on the table 30 pixels below the start, then the button is released there to drop.
    mouse (start.translated (0.0f, 30.0f), down);
    mouse (start.translated (0.0f, 30.0f), {});
    ASSERT_TRUE (pumpUntil ([&] { return ! workspace.isDragAndDropActive(); }));
    // Waits for the drag image's component to go; a timeout is tolerated here because the check
    // below decides.
    pumpUntil ([&] { return workspace.getNumChildComponents() == childrenBefore; });
    pumpMessages (300);
    EXPECT_EQ (workspace.getNumChildComponents(), childrenBefore);

    const auto headerAfter = workspace.createComponentSnapshot (header, true, 1.0f);
    // Sizes are compared first; the pixel loops stop at the first difference.
    auto same = headerAfter.getBounds() == headerBefore.getBounds();

    for (int y = 0; same && y < headerBefore.getHeight(); ++y)
        for (int x = 0; same && x < headerBefore.getWidth(); ++x)
            same = headerAfter.getPixelAt (x, y) == headerBefore.getPixelAt (x, y);

    EXPECT_TRUE (same);
}
