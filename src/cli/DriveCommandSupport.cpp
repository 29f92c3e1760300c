/*
 * Connects command-line drive jobs to the terminal. JobProgressView passes a drive job's stop
 * checks, status text and progress on to a JobProgress, and drops buffer, speed and time updates.
 * openDriveForJob turns a --drive argument into an open drive whose medium fits the job.
 */
#include "cli/DriveCommandSupport.h"

#include "drive/MediumStatus.h"

#include <iostream>

namespace vantrell::cli
{

JobProgressView::JobProgressView (JobProgress& progressToUse) : progress (progressToUse) {}

bool JobProgressView::shouldStop() const { return progress.shouldStop(); }

void JobProgressView::showStatus (const juce::String& text) { progress.setStatus (text); }

void JobProgressView::showProgress (double value) { progress.setProgress (value); }

std::unique_ptr<DiscDrive> openDriveForJob (const juce::String& command, const juce::String& address,
                                            DrivePurpose purpose)
{
    // For "image:disc" the folder is disc under the working directory; a device node leaves
    // imageFolder as a default File.
    auto imageFolder = address.startsWith (SystemDriveCatalogue::imagePrefix)
                           ? juce::File::getCurrentWorkingDirectory().getChildFile (
                               address.fromFirstOccurrenceOf (SystemDriveCatalogue::imagePrefix, false, false))
                           : juce::File();
    // The catalogue is asked for the image folder's absolute path, so "image:disc" becomes the
    // prefix followed by the full path.
    const auto fullAddress =
        imageFolder != juce::File() ? SystemDriveCatalogue::imagePrefix + imageFolder.getFullPathName() : address;

    SystemDriveCatalogue catalogue (imageFolder);

    // The engine is initialised only for a device node; the disc-image drive is opened without it.
    if (imageFolder == juce::File() && ! catalogue.initialise())
    {
        std::cerr << "vantrell " << command << ": Unable to initialize CD writing engine.\n";
        return {};
    }

    auto drive = catalogue.openDrive (fullAddress);

    if (drive == nullptr)
    {
        // The message repeats the address as the user typed it, not the expanded one.
        std::cerr << "vantrell " << command << ": no drive at " << address << ".\n";
        return {};
    }

    const auto medium = drive->getMediumState();

    if (! mediumSuitsJob (medium, purpose))
    {
        std::cerr << "vantrell " << command << ": " << describeMedium (medium, purpose) << "\n";
        return {};
    }

    return drive;
}

} // namespace vantrell::cli
