/*
 * Copies a disc into the project through the CDCopier, at a read speed chosen per drive, and
 * closes the window after every attempt.
 */
#include "drive/ui/RipperDialog.h"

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
    ui.abandon();
    signalThreadShouldExit();
    stopThread (60000);
}

void RipperDialog::chooseSpeed (DiscDrive& drive, DriveChoice choice)
{
    // A new drive forgets the old speed, and a speed of 0 is then replaced by the drive's maximum.
    // The same drive therefore keeps its speed across media refreshes.
    if (choice == DriveChoice::newDrive)
        readSpeed = 0;

    if (readSpeed == 0)
        readSpeed = drive.getMaxReadSpeed();
}

bool RipperDialog::runJob (DiscDrive& drive)
{
    copied = copier.copy (drive, readSpeed, *this);
    // Always asks to close; whether the copy worked is kept in copied.
    return true;
}

} // namespace vantrell
