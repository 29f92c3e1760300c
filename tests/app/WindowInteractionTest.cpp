#include "app/WindowInteraction.h"
#include "gui_support/GuiTestSupport.h"
#include "style/TevranoLookAndFeel.h"

#include <atomic>

namespace vantrell::test
{

namespace
{
juce::AlertWindow* currentAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

juce::TextButton* buttonOf (juce::AlertWindow& alert, const juce::String& text)
{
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

    const std::pair<const char*, int> cases[] = { { "OK", 0 }, { "Exit", 1 } };

    for (auto& [choice, expected] : cases)
    {
        juce::String seenTitle;
        auto seenIcon = juce::MessageBoxIconType::NoIcon;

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
    WhenAlertShows escaper ([] (juce::AlertWindow& alert) { static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); });
    EXPECT_EQ (ui.showMessage ({ MessageIcon::question, {}, "Go on?", { "Yes", "No" } }), -1);

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (WindowInteraction, JobRunsOnItsOwnThreadBehindTheProgressWindow)
{
    WindowInteraction ui;
    std::atomic<bool> ranOnMessageThread { true };
    juce::String seenTitle;

    WhenAlertShows watcher ([&] (juce::AlertWindow& alert) { seenTitle = alert.getName(); });

    const auto finished = ui.runJob ({ "Please wait...", "Writing", true, 10000 }, [&] (JobProgress& progress) {
        ranOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();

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
        ASSERT_NE (buttonOf (alert, "Cancel"), nullptr);
        buttonOf (alert, "Cancel")->triggerClick();
    });

    const auto finished = ui.runJob ({ "Please wait...", "Writing", true, 10000 }, [&] (JobProgress& progress) {
        while (! progress.shouldStop())
            juce::Thread::sleep (10);

        sawStop = true;
    });

    EXPECT_FALSE (finished);
    EXPECT_TRUE (sawStop);
}

} // namespace vantrell::test
