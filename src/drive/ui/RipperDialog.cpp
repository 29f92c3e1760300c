#include "drive/ui/RipperDialog.h"

#include "project/CDDuration.h"

namespace vantrell
{

RipperDialog::RipperDialog (CDItem& project, const juce::File& folder, DriveCatalogue& catalogueToUse,
                            UserInteraction& uiToUse)
    : DriveDialog (catalogueToUse, uiToUse, DrivePurpose::copying, "Import in progress", "Start reading",
                   { 196, 236, 284 }),
      copier (project, folder, ui)
{
    start();
}

RipperDialog::~RipperDialog()
{
    // The job must be gone before the copier it uses.
    signalThreadShouldExit();
    stopThread (60000);
}

juce::String RipperDialog::describeMedium (DiscDrive& drive, const MediumState& medium, bool& canStart)
{
    canStart = medium.present && medium.isCD && ! medium.blank;

    if (medium.present && readSpeed == 0)
        readSpeed = drive.getMaxReadSpeed();

    if (! medium.present)
        return "No disc";

    if (! medium.isCD)
        return "Wrong mediatype, insert a CD";

    if (medium.freeBlocks > 0 && medium.blank)
        return juce::String (medium.freeBlocks / cd::framesPerMinute) + " min free (a blank disc)";

    return "Disc contains data";
}

bool RipperDialog::runJob (DiscDrive& drive)
{
    copied = copier.copy (drive, readSpeed, *this);
    return true;
}

} // namespace vantrell
