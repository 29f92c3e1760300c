#pragma once

#include "settings/StoredSettings.h"
#include "drive/ui/DiscDriveDialogs.h"
#include "project/ProjectFile.h"
#include "support/AudioFixtures.h"
#include "upload/StandinService.h"
#include "workspace/WorkspaceFixture.h"

namespace vantrell::test
{

/** Records the addresses the workspace would open instead of starting a browser. */
class RecordingBrowser final : public WebBrowser
{
public:
    bool open (const juce::URL& address) override
    {
        opened.add (address.toString (true));
        return canOpen;
    }

    juce::StringArray opened;
    bool canOpen = true; ///< false: as a desktop without a browser
};

/** Passes everything to the script and cancels the first long job whose title or status starts
    with a given text, as the customer pressing "Cancel" in that progress window would. */
class CancellingInteraction final : public UserInteraction
{
public:
    explicit CancellingInteraction (ScriptedInteraction& scripted) : script (scripted) {}

    void cancelJob (const juce::String& titleOrStatusStart) { cancelStart = titleOrStatusStart; }

    int showMessage (const MessageBox& box) override { return script.showMessage (box); }
    int showForm (Form& form) override { return script.showForm (form); }
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& r) override { return script.chooseFiles (r); }

    bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) override
    {
        if (cancelStart.isNotEmpty()
            && (window.title.startsWith (cancelStart) || window.status.startsWith (cancelStart)))
        {
            cancelStart = {};
            script.cancelNextJobAfter (0);
        }

        return script.runJob (window, job);
    }

private:
    ScriptedInteraction& script;
    juce::String cancelStart;
};

/** A disc drive for the workflow's windows: its copy dialog fills the project with the given rows
    and its burn dialog notes that it was shown; each window closes itself once it is up, after
    the test has seen it. */
class FakeDiscDrive final : public DiscDriveDialogs
{
public:
    /** What the last hosted window looked like while it was up. */
    struct Seen
    {
        juce::String title;
        juce::Rectangle<int> contentBounds;
        juce::Point<int> windowCentre;
        juce::Colour background;
        bool modal = false;
    };

    std::unique_ptr<juce::Component> createCopyDialog (CDItem& project, const juce::File& tempFolder) override
    {
        copyFolder = tempFolder;
        return std::make_unique<Window> (*this, [this, &project] {
            for (auto& row : rowsToCopy)
                project.rows.push_back (makeRow (*row));

            project.discTitle = discTitleToCopy;
            copied = ! rowsToCopy.empty();
        });
    }

    bool discCopied (juce::Component&) const override { return copied; }

    std::unique_ptr<juce::Component> createBurnDialog (CDItem& project) override
    {
        return std::make_unique<Window> (*this, [this, &project] { burnedRows = (int) project.rows.size(); });
    }

    RowList rowsToCopy;
    juce::String discTitleToCopy;
    juce::File copyFolder;
    bool copied = false;
    int burnedRows = -1;
    std::vector<Seen> seen;

private:
    /** Runs its action and closes its dialog window once that is modal on the screen. */
    class Window final : public juce::Component, private juce::Timer
    {
    public:
        Window (FakeDiscDrive& ownerToUse, std::function<void()> actionToRun)
            : owner (ownerToUse), action (std::move (actionToRun))
        {
            startTimer (20);
        }

    private:
        void timerCallback() override
        {
            auto* dialog = findParentComponentOfClass<juce::DialogWindow>();

            if (dialog == nullptr || ! dialog->isShowing() || ! dialog->isCurrentlyModal())
                return;

            stopTimer();
            owner.seen.push_back ({ dialog->getName(), getBounds(), dialog->getScreenBounds().getCentre(),
                                    dialog->getBackgroundColour(), dialog->isCurrentlyModal() });
            action();
            dialog->exitModalState (0);
        }

        FakeDiscDrive& owner;
        std::function<void()> action;
    };
};

/**
    The whole workflow in the real main window against the stand-in manufacturer on loopback: the
    window's services are doubles that record the browser's addresses and the quit request.
*/
class WorkflowTest : public WorkspaceTest
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        ASSERT_TRUE (standin.isRunning());
        StoredSettings::getInstance()->getProperties().setValue ("webserviceserver", standin.serverAddress());
    }

    MainComponent& openWorkflow (const juce::String& masterTypeAnswer = individualFiles)
    {
        ui.answer (masterTypeAnswer);
        WorkspaceServices services { interaction };
        services.discDrive = &drive;
        services.browser = &browser;
        services.quitApplication = [this] { ++quitRequests; };
        services.addAudioDeviceTypes = addAudioDeviceTypes;
        window = std::make_unique<MainWindow> (services);
        window->setWantsKeyboardFocus (false);
        activate (*window);
        return window->getWorkspace();
    }

    MainComponent& workspace() { return window->getWorkspace(); }

    juce::TextButton& button (const juce::String& id) { return findChild<juce::TextButton> (workspace(), id); }

    /** Clicks a step button and waits until its step has run. */
    void click (const juce::String& id)
    {
        auto& target = button (id);
        ASSERT_TRUE (target.isEnabled()) << id;
        bool clicked = false;
        struct Listener final : juce::Button::Listener
        {
            explicit Listener (bool& flag) : done (flag) {}
            void buttonClicked (juce::Button*) override { done = true; }
            bool& done;
        } listener (clicked);

        // Added after the workflow's own listener, so it hears of the click once the step is done.
        target.addListener (&listener);
        target.triggerClick();
        pumpUntil ([&] { return clicked; }, 60000);
        target.removeListener (&listener);
        pumpMessages (50);
    }

    /** The buttons and the lock as one line: "start burn-text burn upload locked". */
    juce::String stateLine()
    {
        const auto flag = [] (bool on) { return on ? "on" : "off"; };
        return juce::String (flag (button ("startButton").isEnabled())) + " " + button ("burnButton").getButtonText()
               + " " + flag (button ("burnButton").isEnabled()) + " " + flag (button ("uploadButton").isEnabled()) + " "
               + (workspace().isEditingLocked() ? "locked" : "editable");
    }

    /** Scripts Step 1 of a files master up to the file chooser: customer (when asked), the
        "Important!" box, the track spacing, the files, the file-name question and the order box. */
    void scriptLoadFiles (const juce::Array<juce::File>& files, const juce::StringArray& customer = {})
    {
        if (! customer.isEmpty())
            ui.fillIn (customer, {}, "Ok");

        ui.answer ("OK").fillIn ({}, 2, "Ok").chooseNext (files).answer ("Yes").answer ("OK");
    }

    juce::Array<juce::File> twoSongs()
    {
        return { makeCDTone (folder / "First Song.wav", 588 * 75 * 3),
                 makeTone (folder / "Second Song.flac", 588 * 75 * 2 + 100, "-r 44100 -c 2 -b 16") };
    }

    /** The project in its file format, with every row's start: what "byte for byte" compares. */
    juce::String projectJSON()
    {
        return juce::JSON::toString (
            projectFile::toJSON (workspace().getProject(), { projectFile::RowStarts::include, {} }));
    }

    std::function<void (juce::AudioDeviceManager&)> addAudioDeviceTypes;
    StandinService standin;
    CancellingInteraction interaction { ui };
    RecordingBrowser browser;
    FakeDiscDrive drive;
    int quitRequests = 0;
    TemporaryFolder folder;
};

} // namespace vantrell::test
