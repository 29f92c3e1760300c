#pragma once

#include "drive/TestCDBurner.h"
#include "drive/ui/DriveDialog.h"

namespace vantrell
{

/**
    The "Burn CD" dialog: shows the drives and the state of the disc, and on "Start" burns the
    project as a test CD (TestCDBurner) with progress, buffer, speed and times. After a good
    burn the hosting window closes; after a failure the dialog stays, idle.
*/
class AudioBurnerDialog final : public DriveDialog
{
public:
    AudioBurnerDialog (CDItem& project, DriveCatalogue& catalogue, UserInteraction& ui);
    ~AudioBurnerDialog() override;

private:
    void chooseSpeed (DiscDrive& drive, DriveChoice choice) override;
    bool runJob (DiscDrive& drive) override;
    void enableJobControls (bool enabled) override;
    void showBuffer (double fill) override;
    void showSpeed (const juce::String& text) override;

    TestCDBurner burner;
    int writeSpeed = 0;
    double buffer = 0.0;

    juce::Label speedLabel, bufferLabel;
    juce::TextEditor speedField;
    juce::ProgressBar bufferBar { buffer };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioBurnerDialog)
};

} // namespace vantrell
