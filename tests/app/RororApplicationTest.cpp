/*
 * Runs the whole application in-process against a scripted interaction. A timer observes and
 * dismisses the splash window from inside its modal loop. The tests then check the order (splash,
 * then the master-type question, then the main window) and the main window's size, limits,
 * resizer, close warnings and remembered position. The last test launches the built executable
 * twice, as child processes, to check that a second copy ends.
 */
#include "app/RororApplication.h"
#include "app/SplashDialogWindow.h"
#include "gui_support/GuiTestSupport.h"
#include "settings/StoredSettings.h"
#include "support/ScriptedInteraction.h"

namespace vantrell::test
{

namespace
{
// Searches only top-level desktop components, not their children, and returns the first match in
// desktop order.
template <typename WindowType>
WindowType* findOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<WindowType*> (desktop.getComponent (i)))
            return window;

    return nullptr;
}

/** What the splash window looked like while it was up, seen from inside its modal loop. */
struct SplashObservation
{
    bool seen = false;
    // These defaults are the opposite of what the tests expect, so an observation that was never
    // taken fails rather than passes.
    bool mainWindowExisted = true;
    size_t boxesShown = 99;
    juce::String title;
    juce::Rectangle<int> contentBounds;
};

/** Presses "Continue" once the splash window is up, noting what it saw first. */
class SplashContinuer final : private juce::Timer
{
public:
    SplashContinuer (RororApplication& app, ScriptedInteraction& ui) : application (app), interaction (ui)
    {
        // Polls, because initialise blocks in the splash's modal loop and only a timer firing
        // inside that loop can see and dismiss it.
        startTimer (50);
    }

    SplashObservation observation;

private:
    void timerCallback() override
    {
        auto* splash = findOnDesktop<SplashDialogWindow>();

        // Waits until the splash is both showing and modal before observing anything.
        if (splash == nullptr || ! splash->isShowing() || ! splash->isCurrentlyModal())
            return;

        // Stopped first so that the click, which ends the modal loop, cannot lead to a second
        // observation.
        stopTimer();
        observation.seen = true;
        // Checks the desktop as well as the application, so a main window that is up but not yet
        // held by the application still counts.
        observation.mainWindowExisted =
            application.getMainWindow() != nullptr || findOnDesktop<MainWindow>() != nullptr;
        observation.boxesShown = interaction.boxes.size();
        observation.title = splash->getName();
        observation.contentBounds = splash->getContentComponent()->getBounds();
        // Ends the splash's modal loop, letting initialise go on to the question.
        findChild<juce::TextButton> (*splash, "continueButton").triggerClick();
    }

    RororApplication& application;
    ScriptedInteraction& interaction;
};

class ApplicationTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        app.shutdown();
        // Clears the default look and feel, then pumps messages so work queued by the torn-down
        // windows runs before the next test.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        pumpMessages (200);
    }

    SplashObservation start()
    {
        // Queued before start because the master-type question follows straight after the splash.
        ui.answer ("Individual Files (WAV, AIFF, FLAC)");
        // Must exist before initialise, which does not return until the splash is dismissed.
        SplashContinuer continuer (app, ui);
        app.initialise ({});
        pumpMessages (100);
        return continuer.observation;
    }

    // Declared before app, so it outlives the application that reads and writes settings in it.
    ScopedSettingsFolder settings;
    ScriptedInteraction ui;
    RororApplication app { ui };
};
} // namespace

TEST_F (ApplicationTest, SplashComesFirstThenTheQuestionThenTheMainWindow)
{
    const auto splash = start();

    ASSERT_TRUE (splash.seen);
    EXPECT_FALSE (splash.mainWindowExisted);
    // No box may appear before the splash.
    EXPECT_EQ (splash.boxesShown, 0u);
    EXPECT_EQ (splash.title, "Zamun Vantrell App");
    EXPECT_EQ (splash.contentBounds.getWidth(), 487);
    EXPECT_EQ (splash.contentBounds.getHeight(), 338);

    ASSERT_EQ (ui.boxes.size(), 1u);
    EXPECT_EQ (ui.boxes[0].title, "Master Type");

    EXPECT_EQ (findOnDesktop<SplashDialogWindow>(), nullptr);
    auto* window = app.getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Zamun Vantrell App");
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_TRUE (window->isResizable());
    EXPECT_EQ (window->getWidth(), 921);
    EXPECT_EQ (window->getHeight(), 610);

    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Within 1 pixel, so the rounding of halved sizes doesn't fail the check.
    EXPECT_NEAR (window->getBounds().getCentreX(), screen.getCentreX(), 1);
    EXPECT_NEAR (window->getBounds().getCentreY(), screen.getCentreY(), 1);
}

TEST_F (ApplicationTest, MainWindowCannotBeMadeSmallerThan800By600)
{
    start();
    auto* window = app.getMainWindow();
    ASSERT_NE (window, nullptr);

    auto* constrainer = window->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMaximumWidth(), 32768);
    EXPECT_EQ (constrainer->getMaximumHeight(), 32768);

    // As a drag of the resize corner would.
    constrainer->setBoundsForComponent (window, window->getBounds().withSize (500, 400), false, false, true, true);
    // A 500 by 400 drag is clamped up to the 800 by 600 minimum.
    EXPECT_EQ (window->getWidth(), 800);
    EXPECT_EQ (window->getHeight(), 600);
}

TEST_F (ApplicationTest, MainWindowIsResizedByItsBottomRightCornerNotByItsBorder)
{
    start();
    auto* window = app.getMainWindow();
    ASSERT_NE (window, nullptr);

    int corners = 0, borders = 0;

    for (auto* child : window->getChildren())
    {
        // Only direct children of the window are counted.
        corners += dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr ? 1 : 0;
        borders += dynamic_cast<juce::ResizableBorderComponent*> (child) != nullptr ? 1 : 0;
    }

    EXPECT_EQ (corners, 1);
    EXPECT_EQ (borders, 0);
}

TEST_F (ApplicationTest, ClosingAnEmptyProjectAsksNothingAndLeavesTheSettingsFile)
{
    start();
    EXPECT_TRUE (app.closeMainWindow());
    EXPECT_EQ (app.getMainWindow(), nullptr);
    // Still just the master-type question: a project with no rows closes without a warning.
    EXPECT_EQ (ui.boxes.size(), 1u);

    app.shutdown();
    const auto xml = juce::parseXML (StoredSettings::getSettingsFile());
    ASSERT_NE (xml, nullptr);
    // Shutdown writes the settings file, and the stored window position must be among its seven
    // entries.
    EXPECT_EQ (xml->getNumChildElements(), 7);
    EXPECT_TRUE (xml->getChildByAttribute ("name", "lastMainWindowPos")->getStringAttribute ("val").isNotEmpty());
}

TEST_F (ApplicationTest, QuitWarningOkKeepsEverythingExitCloses)
{
    start();
    auto& project = app.getMainWindow()->getWorkspace().getProject();
    // One row is enough to make closing warn.
    project.rows.push_back (makeRow());

    ui.answer ("OK");
    // OK cancels the close and keeps the window and its row.
    EXPECT_FALSE (app.closeMainWindow());
    ASSERT_NE (app.getMainWindow(), nullptr);
    EXPECT_EQ (app.getMainWindow()->getWorkspace().getProject().rows.size(), 1u);

    // The close button takes the same path.
    ui.answer ("OK");
    app.getMainWindow()->closeButtonPressed();
    ASSERT_NE (app.getMainWindow(), nullptr);
    // The question plus one warning for each of the two close attempts.
    EXPECT_EQ (ui.boxes.size(), 3u);
    EXPECT_EQ (ui.boxes.back().title, "Warning!");

    ui.answer ("Exit");
    EXPECT_TRUE (app.closeMainWindow());
    EXPECT_EQ (app.getMainWindow(), nullptr);
    EXPECT_TRUE (StoredSettings::getInstance()->getProperties().getValue ("lastMainWindowPos").isNotEmpty());
}

TEST_F (ApplicationTest, TheNextStartOpensTheWindowWhereItWasLeft)
{
    start();
    const juce::Rectangle<int> moved (120, 90, 1000, 700);
    app.getMainWindow()->setBounds (moved);
    pumpMessages (100);
    ASSERT_TRUE (app.closeMainWindow());
    // Dropping the instance forces the next start to read the file from disk.
    StoredSettings::deleteInstance(); // written to disk, read back on the next start

    start();
    ASSERT_NE (app.getMainWindow(), nullptr);
    EXPECT_EQ (app.getMainWindow()->getBounds(), moved);
}

//==============================================================================
TEST (ApplicationInstances, ASecondCopyEndsAndLeavesTheFirstRunning)
{
    ScopedSettingsFolder settings;
    juce::ChildProcess first, second;
    ASSERT_TRUE (first.start (VANTRELL_APP, 0));

    // The first copy holds the single-instance lock while its splash window waits.
    juce::InterProcessLock probe ("juceAppLock_Zamun Vantrell App");
    // The lock being unavailable means another process holds it. When the probe does get it, it is
    // released at once so the probe never holds it itself. This waits up to 20 seconds.
    const auto held = pumpUntil (
        [&] {
            if (! probe.enter (0))
                return true;

            probe.exit();
            return false;
        },
        20000);
    ASSERT_TRUE (held);

    ASSERT_TRUE (second.start (VANTRELL_APP, 0));
    // The second copy must end by itself, with exit code 0, while the first keeps running.
    EXPECT_TRUE (second.waitForProcessToFinish (20000));
    EXPECT_EQ (second.getExitCode(), 0u);
    EXPECT_TRUE (first.isRunning());

    // The first copy is still waiting at its splash, so it has to be killed.
    first.kill();
}

} // namespace vantrell::test
