/*
 * Exercises the window-based user interaction against real modal dialogs: message boxes, a
 * progress window running a job, and the file chooser. Each test arms a timer object before the
 * blocking call. The timer fires inside the modal loop, finds the current modal component and
 * clicks a button, presses escape or types a name, so the blocking call returns with the result
 * under test.
 */
#include "app/WindowInteraction.h"
#include "gui_support/GuiTestSupport.h"
#include "style/TevranoLookAndFeel.h"
#include "support/TemporaryFolder.h"

#include <atomic>

namespace vantrell::test
{

namespace
{
juce::AlertWindow* currentAlert()
{
    // Null when nothing is modal or the modal component is not an alert.
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

juce::TextButton* buttonOf (juce::AlertWindow& alert, const juce::String& text)
{
    // Looks at direct children only; gives null if no button carries exactly this text.
    for (int i = 0; i < alert.getNumChildComponents(); ++i)
        if (auto* button = dynamic_cast<juce::TextButton*> (alert.getChildComponent (i));
            button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}

/** Acts on the modal alert once it is up, from inside the modal loop. */
class WhenAlertShows final : private juce::Timer
{
public:
    explicit WhenAlertShows (std::function<void (juce::AlertWindow&)> actionToRun) : action (std::move (actionToRun))
    {
        startTimer (50);
    }

private:
    void timerCallback() override
    {
        // Acts once, on the first tick where the alert is both modal and showing.
        if (auto* alert = currentAlert(); alert != nullptr && alert->isShowing())
        {
            stopTimer();
            action (*alert);
        }
    }

    std::function<void (juce::AlertWindow&)> action;
};
} // namespace

TEST (WindowInteraction, MessageBoxShowsItsPartsAndReturnsTheChosenButton)
{
    TevranoLookAndFeel::install();
    WindowInteraction ui;

    // The expected result is the index of the button in the order given: OK is 0 and Exit is 1.
    const std::pair<const char*, int> cases[] = { { "OK", 0 }, { "Exit", 1 } };

    for (auto& [choice, expected] : cases)
    {
        juce::String seenTitle;
        auto seenIcon = juce::MessageBoxIconType::NoIcon;

        // The choice is copied in as a String; everything else is captured by reference.
        WhenAlertShows clicker ([&, buttonText = juce::String (choice)] (juce::AlertWindow& alert) {
            seenTitle = alert.getName();
            seenIcon = alert.getAlertType();
            buttonOf (alert, buttonText)->triggerClick();
        });

        EXPECT_EQ (ui.showMessage ({ MessageIcon::warning, "Warning!", "Something to read.", { "OK", "Exit" } }),
                   expected);
        EXPECT_EQ (seenTitle, "Warning!");
        EXPECT_EQ (seenIcon, juce::MessageBoxIconType::WarningIcon);
    }

    // Escape closes the box without a choice.
    WhenAlertShows escaper ([] (juce::AlertWindow& alert) {
        // Called through Component, where keyPressed is public, so the alert's own handling of
        // escape runs.
        static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    });
    // Escape gives -1, the index of no button.
    EXPECT_EQ (ui.showMessage ({ MessageIcon::question, {}, "Go on?", { "Yes", "No" } }), -1);

    // Undoes the install at the top, so later tests use the default look and feel.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (WindowInteraction, JobRunsOnItsOwnThreadBehindTheProgressWindow)
{
    WindowInteraction ui;
    // Starts true so the check fails if the job never runs.
    std::atomic<bool> ranOnMessageThread { true };
    juce::String seenTitle;

    WhenAlertShows watcher ([&] (juce::AlertWindow& alert) { seenTitle = alert.getName(); });

    const auto finished = ui.runJob ({ "Please wait...", "Writing", true, 10000 }, [&] (JobProgress& progress) {
        ranOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();

        // Eleven steps of 30 ms, about a third of a second, so the watcher can see the window. The
        // loop ends early if a stop is asked for.
        for (int i = 0; i <= 10 && ! progress.shouldStop(); ++i)
        {
            progress.setProgress (i / 10.0);
            juce::Thread::sleep (30);
        }
    });

    EXPECT_TRUE (finished);
    EXPECT_FALSE (ranOnMessageThread);
    EXPECT_EQ (seenTitle, "Please wait...");
}

TEST (WindowInteraction, CancelStopsTheJob)
{
    WindowInteraction ui;
    std::atomic<bool> sawStop { false };

    WhenAlertShows canceller ([] (juce::AlertWindow& alert) {
        // A failed ASSERT here returns only from this lambda.
        ASSERT_NE (buttonOf (alert, "Cancel"), nullptr);
        buttonOf (alert, "Cancel")->triggerClick();
    });

    const auto finished = ui.runJob ({ "Please wait...", "Writing", true, 10000 }, [&] (JobProgress& progress) {
        // Spins until the cancel reaches the job.
        while (! progress.shouldStop())
            juce::Thread::sleep (10);

        sawStop = true;
    });

    // A cancelled job reports that it did not finish.
    EXPECT_FALSE (finished);
    EXPECT_TRUE (sawStop);
}

} // namespace vantrell::test

namespace vantrell::test
{

namespace
{
// Depth-first: each child is tested before its own children, and the first match wins. By default
// any component of the type matches.
template <typename Type>
Type* findDescendant (
    juce::Component& parent, const std::function<bool (Type&)>& matches = [] (Type&) { return true; })
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && matches (*typed))
            return typed;

        if (auto* nested = findDescendant<Type> (*child, matches))
            return nested;
    }

    return nullptr;
}

/** Answers the file chooser (JUCE's own dialog on machines without a desktop chooser) once it
    is up: types a name into it when one is given, then presses the button with this text. */
class WhenChooserShows final : private juce::Timer
{
public:
    WhenChooserShows (juce::String nameToType, juce::String buttonToPress)
        : name (std::move (nameToType)), button (std::move (buttonToPress))
    {
        startTimer (50);
    }

private:
    void timerCallback() override
    {
        auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());

        if (dialog == nullptr || ! dialog->isShowing())
            return;

        stopTimer();

        // With an empty name, the field is left as it is.
        if (name.isNotEmpty())
            findDescendant<juce::FileBrowserComponent> (*dialog)->setFileName (name);

        // Lets the name change settle before the button is pressed.
        pumpMessages (100);
        findDescendant<juce::TextButton> (*dialog, [this] (juce::TextButton& b) {
            return b.getButtonText() == button;
        })->triggerClick();
    }

    juce::String name, button;
};
} // namespace

TEST (WindowInteraction, FileChooserReturnsTheChosenFileOrNothing)
{
    // With a desktop chooser installed, JUCE shows that one instead, which a test can't answer.
    for (auto* desktopChooser : { "zenity", "kdialog" })
    {
        juce::ChildProcess which;

        // The test is skipped when which prints a path for either tool.
        if (which.start (juce::StringArray ({ "which", desktopChooser })) && which.readAllProcessOutput().isNotEmpty())
            GTEST_SKIP() << desktopChooser << " is installed";
    }

    const TemporaryFolder folder;
    ASSERT_TRUE (folder.get().isDirectory());
    (folder / "one.wav").create();
    (folder / "two.wav").create();

    WindowInteraction ui;
    FileChooserRequest request;
    request.title = "Choose a file";
    request.initialLocation = folder.get();
    request.patterns = "*.wav";

    {
        WhenChooserShows answer ("two.wav", "Open");
        const auto chosen = ui.chooseFiles (request);
        // Exactly one file comes back, the one typed in.
        ASSERT_EQ (chosen.size(), 1);
        EXPECT_EQ (chosen[0], folder / "two.wav");
    }

    {
        WhenChooserShows answer ("one.wav", "Cancel");
        // Cancel gives an empty array even though a name was typed.
        EXPECT_TRUE (ui.chooseFiles (request).isEmpty());
    }
}

} // namespace vantrell::test
