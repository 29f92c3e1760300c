#pragma once

#include "drive/DriveCatalogue.h"
#include "drive/DriveJobView.h"
#include "drive/ui/MessageThreadInteraction.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace vantrell
{

/**
    What the burner and the copy dialog share: the device list with "Eject" and "Close", the
    status field, the progress bar and the time fields, "Start" and "Exit", the media refresh
    every 5 seconds while idle, and the job on a worker thread. "Exit" closes the hosting window
    while idle and asks the job to stop while one runs.

    Everything runs on the message thread except runJob and the DriveJobView calls, which come
    from the worker; these change controls only under the message-manager lock.
*/
class DriveDialog : public juce::Component,
                    private juce::ComboBox::Listener,
                    private juce::Button::Listener,
                    private juce::Timer,
                    protected juce::Thread,
                    protected DriveJobView
{
public:
    ~DriveDialog() override;

    /** True while no job runs. */
    bool isIdle() const noexcept { return idle; }

    void paint (juce::Graphics& g) override;

protected:
    /** Where the rows of the time fields and of "Start" and "Exit" lie, and the dialog's size. */
    struct Geometry
    {
        int timesY, buttonsY, height;
    };

    DriveDialog (DriveCatalogue& catalogue, UserInteraction& ui, DrivePurpose purpose, const juce::String& threadName,
                 const juce::String& startTooltip, Geometry geometry);

    /** Lists the drives and opens the first; the subclass calls it once its controls exist. */
    void start();

    /** Whether the drive was just opened (its speed is chosen anew) or is still the same. */
    enum class DriveChoice
    {
        newDrive,
        sameDrive
    };

    /** Called with every media refresh while a disc is present, to choose the job's speed. */
    virtual void chooseSpeed (DiscDrive& drive, DriveChoice choice) = 0;

    /** Runs the job on the worker thread; true when the window should close afterwards. */
    virtual bool runJob (DiscDrive& drive) = 0;

    /** Controls of the subclass that are disabled while a job runs. */
    virtual void enableJobControls (bool enabled) = 0;

    void addLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds);
    void addField (juce::TextEditor& field, const juce::String& id, const juce::String& text,
                   juce::Rectangle<int> bounds);

    bool shouldStop() const override;
    void showStatus (const juce::String& text) override;
    void showProgress (double value) override;
    void showBuffer (double) override {}
    void showSpeed (const juce::String&) override {}
    void showTimes (const juce::String& elapsed, const juce::String& remaining) override;

    /** Sets a field's text from any thread. */
    void setFieldText (juce::TextEditor& field, const juce::String& text);

    DriveCatalogue& catalogue;
    MessageThreadInteraction ui;
    juce::TextButton startButton { "Start" };
    double progress = 0.0;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    void run() override;

    void openSelectedDrive();
    void refreshMedium();
    void setControlsEnabled (bool enabled);
    void closeWindow();

    const DrivePurpose purpose;
    juce::Array<DriveEntry> drives;
    std::unique_ptr<DiscDrive> currentDrive;
    std::atomic<bool> idle { true };
    DriveChoice driveChoice = DriveChoice::newDrive;

    juce::Label deviceLabel, statusLabel, progressLabel, elapsedLabel, remainingLabel;
    juce::ComboBox deviceList;
    juce::TextEditor statusField, elapsedField, remainingField;
    juce::ProgressBar progressBar { progress };
    juce::TextButton exitButton { "Exit" }, ejectButton { "Eject" }, closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveDialog)
};

} // namespace vantrell
