#pragma once

#include "drive/CDCopier.h"
#include "drive/ui/DriveDialog.h"

namespace vantrell
{

/**
    The "Copy CD" dialog: shows the drives and the state of the disc, and on "Start" copies the
    disc into the project (CDCopier), its audio into folder/"audio.wav". The hosting window
    closes after every copy attempt; discCopied tells the workflow whether it succeeded.
*/
class RipperDialog final : public DriveDialog
{
public:
    RipperDialog (CDItem& project, const juce::File& folder, DriveCatalogue& catalogue, UserInteraction& ui);
    ~RipperDialog() override;

    /** True once a copy ended without error and without a stop. */
    bool discCopied() const noexcept { return copied; }

private:
    void chooseSpeed (DiscDrive& drive, DriveChoice choice) override;
    bool runJob (DiscDrive& drive) override;
    void enableJobControls (bool) override {}

    CDCopier copier;
    int readSpeed = 0;
    std::atomic<bool> copied { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RipperDialog)
};

} // namespace vantrell
