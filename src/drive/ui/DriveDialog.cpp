/*
 * Base of the drive dialogs. The constructor lays out the device list, status, progress, time
 * fields and buttons, leaving only Exit enabled. start initialises the catalogue, lists the
 * drives, opens the first one and checks its medium every five seconds. Start runs runJob on this
 * object's thread; while idle is false the timer, the list and the tray buttons do nothing, and
 * Exit asks the thread to stop, which the job sees through shouldStop. When the job ends, a call
 * on the message thread waits for the thread, marks the dialog idle, refreshes, restarts the timer
 * and, after a success, closes the window.
 */
#include "drive/ui/DriveDialog.h"

#include "drive/MediumStatus.h"

namespace vantrell
{

namespace
{
// The medium is checked every 5000 ms, but only while no job runs.
constexpr int refreshIntervalMs = 5000;
} // namespace

DriveDialog::DriveDialog (DriveCatalogue& catalogueToUse, UserInteraction& uiToUse, DrivePurpose purposeToUse,
                          const juce::String& jobThreadName, const juce::String& startTooltip, Geometry geometry)
    : juce::Thread (jobThreadName), catalogue (catalogueToUse), ui (uiToUse), purpose (purposeToUse)
{
    addLabel (deviceLabel, "Device", { 24, 16, 64, 24 });
    addLabel (statusLabel, "Status", { 24, 76, 64, 24 });
    addLabel (progressLabel, "Progress", { 24, 136, 150, 24 });
    // geometry.timesY lets a subclass place the row of times below its own controls.
    addLabel (elapsedLabel, "Elapsed Time", { 24, geometry.timesY, 104, 24 });
    addLabel (remainingLabel, "Remaining Time", { 224, geometry.timesY, 120, 24 });

    deviceList.setComponentID ("deviceList");
    deviceList.setEditableText (false);
    deviceList.setTextWhenNoChoicesAvailable ("(no choices)");
    deviceList.setBounds (24, 40, 382, 24);
    deviceList.addListener (this);
    addAndMakeVisible (deviceList);

    addField (statusField, "status", {}, { 24, 100, 382, 24 });
    addField (elapsedField, "elapsed", "00:00:00", { 120, geometry.timesY, 70, 24 });
    addField (remainingField, "remaining", "00:00:00", { 336, geometry.timesY, 70, 24 });

    progressBar.setComponentID ("progress");
    progressBar.setBounds (24, 160, 382, 24);
    addAndMakeVisible (progressBar);

    const auto addButton = [this] (juce::TextButton& button, const juce::String& id, const juce::String& tooltip,
                                   juce::Rectangle<int> bounds) {
        button.setComponentID (id);
        button.setTooltip (tooltip);
        button.setBounds (bounds);
        button.addListener (this);
        addAndMakeVisible (button);
    };

    addButton (startButton, "start", startTooltip, { 24, geometry.buttonsY, 150, 24 });
    addButton (exitButton, "exit", "Exit this dialog", { 256, geometry.buttonsY, 150, 24 });
    addButton (ejectButton, "eject", "Eject", { 256, 68, 75, 24 });
    addButton (closeButton, "close", "Close", { 331, 68, 75, 24 });

    // Until a drive is open only "Exit" is of use; the subclass disables its own controls.
    for (juce::Component* control :
         { (juce::Component*) &deviceList, (juce::Component*) &progressBar, (juce::Component*) &startButton,
           (juce::Component*) &ejectButton, (juce::Component*) &closeButton })
        control->setEnabled (false);

    // The width is fixed at 430; the height comes from the subclass's geometry.
    setSize (430, geometry.height);
}

DriveDialog::~DriveDialog()
{
    // The timer stops first so that no refresh reaches the drive while the worker is shut down;
    // the wait is at most 60 s.
    stopTimer();
    ui.abandon();
    signalThreadShouldExit();
    stopThread (60000);
}

void DriveDialog::addLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setBounds (bounds);
    addAndMakeVisible (label);
}

void DriveDialog::addField (juce::TextEditor& field, const juce::String& id, const juce::String& text,
                            juce::Rectangle<int> bounds)
{
    field.setComponentID (id);
    field.setReadOnly (true);
    field.setCaretVisible (false);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    field.setColour (juce::TextEditor::outlineColourId, juce::Colours::black.withAlpha (0.5f));
    field.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    field.setText (text, false);
    field.setBounds (bounds);
    addAndMakeVisible (field);
}

void DriveDialog::paint (juce::Graphics& g)
{
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xfff0f0f0), 0.0f, 0.0f, juce::Colour (0xffb7b7b7), 0.0f, 20.0f, false));
    g.fillAll();
}

void DriveDialog::start()
{
    if (! catalogue.initialise())
    {
        showError (ui, "Unable to initialize CD writing engine.");
        return;
    }

    drives = catalogue.listDrives (purpose);

    if (drives.isEmpty())
    {
        showError (ui, "No CD/DVD/BD devices are available.");
        return;
    }

    for (int i = 0; i < drives.size(); ++i)
        deviceList.addItem (drives[i].name, i + 1);

    // Selected without notification so that comboBoxChanged does not open the drive a second time;
    // it is opened directly below.
    deviceList.setSelectedId (1, juce::dontSendNotification);
    openSelectedDrive();
    refreshMedium();
    startTimer (refreshIntervalMs);
}

void DriveDialog::openSelectedDrive()
{
    // Item ids are index + 1, so no selection (id 0) gives -1.
    const auto index = deviceList.getSelectedId() - 1;
    // The previous drive is released before the next is opened, and newDrive makes chooseSpeed
    // start from the fastest speed.
    currentDrive.reset();
    driveChoice = DriveChoice::newDrive;

    if (index < 0)
    {
        showStatus ("No device selected");
        return;
    }

    currentDrive = catalogue.openDrive (drives[index].address);

    if (currentDrive == nullptr)
        showStatus ("Invalid device index");
}

void DriveDialog::refreshMedium()
{
    if (currentDrive == nullptr)
        return;

    const auto medium = currentDrive->getMediumState();

    // The speed is chosen only with a medium present; after the first time, sameDrive keeps the
    // chosen speed on later refreshes.
    if (medium.present)
    {
        chooseSpeed (*currentDrive, driveChoice);
        driveChoice = DriveChoice::sameDrive;
    }

    showStatus (describeMedium (medium, purpose));
    // All controls are enabled first, then Start is set again according to whether the medium
    // suits the job.
    setControlsEnabled (true);
    startButton.setEnabled (mediumSuitsJob (medium, purpose));
}

void DriveDialog::setControlsEnabled (bool enabled)
{
    deviceList.setEnabled (enabled);
    progressBar.setEnabled (enabled);
    ejectButton.setEnabled (enabled);
    closeButton.setEnabled (enabled);
    startButton.setEnabled (enabled);
    enableJobControls (enabled);
}

void DriveDialog::comboBoxChanged (juce::ComboBox*)
{
    // The list is ignored during a job because the worker is using currentDrive.
    if (! idle)
        return;

    openSelectedDrive();
    refreshMedium();
}

void DriveDialog::timerCallback()
{
    if (idle)
        refreshMedium();
}

void DriveDialog::buttonClicked (juce::Button* button)
{
    if (button == &exitButton)
    {
        // During a job, Exit only asks the worker to stop; the window stays until the job returns.
        if (idle)
            closeWindow();
        else
            signalThreadShouldExit();
    }
    else if (button == &ejectButton || button == &closeButton)
    {
        if (currentDrive != nullptr && idle)
            currentDrive->moveTray (button == &ejectButton ? TrayMove::open : TrayMove::close);
    }
    else if (button == &startButton && idle && currentDrive != nullptr && ! isThreadRunning())
    {
        // The timer stops so that refreshMedium does not touch the drive while the job runs.
        stopTimer();
        idle = false;
        progress = 0.0;
        setControlsEnabled (false);
        startThread();
    }
}

void DriveDialog::run()
{
    // Runs on the worker thread; a true result closes the window once the job is done.
    const auto closeAfterwards = runJob (*currentDrive);
    progress = 0.0;
    showBuffer (0.0);

    // The SafePointer skips the callback when the dialog was deleted before it ran.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<DriveDialog> (this), closeAfterwards] {
        if (safeThis == nullptr)
            return;

        // The worker has returned from runJob; let it finish before the next job may start.
        safeThis->waitForThreadToExit (1000);
        safeThis->idle = true;
        safeThis->refreshMedium();
        safeThis->startTimer (refreshIntervalMs);

        if (closeAfterwards)
            safeThis->closeWindow();
    });
}

void DriveDialog::closeWindow()
{
    // Ends the modal state of the enclosing DialogWindow with result 0; does nothing outside one.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}

bool DriveDialog::shouldStop() const { return threadShouldExit(); }

void DriveDialog::setFieldText (juce::TextEditor& field, const juce::String& text)
{
    // Gives up when the dialog is being closed, which waits for this thread.
    const juce::MessageManagerLock lock (isThreadRunning() ? this : nullptr);

    if (lock.lockWasGained())
        field.setText (text, false);
}

void DriveDialog::showStatus (const juce::String& text) { setFieldText (statusField, text); }

// Only stores the value; the worker never touches the bar component itself.
void DriveDialog::showProgress (double value) { progress = value; }

void DriveDialog::showTimes (const juce::String& elapsed, const juce::String& remaining)
{
    setFieldText (elapsedField, elapsed);
    setFieldText (remainingField, remaining);
}

} // namespace vantrell
