/*
 * Builds the burn dialog on DriveDialog by adding a write-speed field and a buffer bar. The
 * constructor ends with start(), which lists the drives and opens the first one. chooseSpeed moves
 * writeSpeed onto a speed the drive lists. runJob hands the job to TestCDBurner with this dialog
 * as its view. showBuffer stores the fill in the value the buffer bar was built on.
 */
#include "drive/ui/AudioBurnerDialog.h"

namespace vantrell
{

AudioBurnerDialog::AudioBurnerDialog (CDItem& project, DriveCatalogue& catalogueToUse, UserInteraction& uiToUse)
    : DriveDialog (catalogueToUse, uiToUse, DrivePurpose::burning, "Export in progress", "Start burning",
                   { 224, 296, 344 }),
      burner (project, ui)
{
    addLabel (speedLabel, "Write Speed", { 24, 196, 104, 24 });
    addLabel (bufferLabel, "Buffer", { 224, 196, 86, 24 });
    addField (speedField, "speed", "0.0 x", { 120, 196, 50, 24 });
    bufferBar.setComponentID ("buffer");
    bufferBar.setBounds (278, 196, 128, 24);
    addAndMakeVisible (bufferBar);

    startButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff00863e));
    startButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff00863e));

    // The buffer bar stays disabled until a drive is open.
    enableJobControls (false);
    start();
}

AudioBurnerDialog::~AudioBurnerDialog()
{
    // The job must be gone before the burner it uses.
    ui.abandon();
    signalThreadShouldExit();
    // Waits up to 60 seconds for the worker thread before the burner is destroyed.
    stopThread (60000);
}

void AudioBurnerDialog::chooseSpeed (DiscDrive& drive, DriveChoice choice)
{
    // A newly opened drive drops the earlier choice and starts again from the fastest speed.
    if (choice == DriveChoice::newDrive)
        writeSpeed = 0;

    const auto fastest = drive.getMaxWriteSpeed();

    if (writeSpeed == 0)
        writeSpeed = fastest;

    // From the fastest listed speed down: the first one within reach keeps the choice.
    const auto speeds = drive.getWriteSpeeds();

    // When writeSpeed equals the fastest speed and that speed is listed, it is kept; when no
    // listed speed lies between writeSpeed and the fastest, writeSpeed stays as it was.
    for (int i = speeds.size(); --i >= 0;)
    {
        if (speeds[i] >= writeSpeed && speeds[i] <= fastest)
        {
            writeSpeed = speeds[i];
            break;
        }
    }
}

// Runs on the dialog's worker thread; true closes the window afterwards.
bool AudioBurnerDialog::runJob (DiscDrive& drive) { return burner.burn (drive, writeSpeed, *this); }

void AudioBurnerDialog::enableJobControls (bool enabled) { bufferBar.setEnabled (enabled); }

// The buffer bar was built on this value, so storing it is all the display needs.
void AudioBurnerDialog::showBuffer (double fill) { buffer = fill; }

void AudioBurnerDialog::showSpeed (const juce::String& text) { setFieldText (speedField, text); }

} // namespace vantrell
