/*
 * Lists the drives a dialog can offer and opens one again from its address. Each optical device
 * node found for the purpose becomes an entry named "(node) - vendor model" whose address is the
 * node itself, followed by one image-drive entry whose address is the image prefix plus the image
 * folder's full path. openDrive tells the two kinds apart by that prefix alone. initialise starts
 * the optical library and is called by the dialog before listDrives.
 */
#include "core/AppInfo.h"
#include "drive/DriveCatalogue.h"
#include "drive/ImageDrive.h"
#include "drive/OpticalDrive.h"

namespace vantrell
{

SystemDriveCatalogue::SystemDriveCatalogue (const juce::File& imageFolderToUse) : imageFolder (imageFolderToUse) {}

juce::File SystemDriveCatalogue::defaultImageFolder()
{
    // XDG_DATA_HOME counts only when it holds an absolute path; unset, empty or relative values
    // fall back to ~/.local/share.
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base =
        juce::File::isAbsolutePath (dataHome)
            ? juce::File (dataHome)
            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    // Spaces in the application name become underscores, e.g. "My App" gives .../My_App/Disc
    // image.
    return base.getChildFile (juce::String (appName).replaceCharacter (' ', '_')).getChildFile ("Disc image");
}

bool SystemDriveCatalogue::initialise() { return OpticalDrive::initialiseLibrary(); }

juce::Array<DriveEntry> SystemDriveCatalogue::listDrives (DrivePurpose purpose)
{
    juce::Array<DriveEntry> drives;

    for (auto& path : OpticalDrive::findDrives (purpose == DrivePurpose::burning))
        drives.add ({ "(" + path + ") - " + OpticalDrive::describe (path), path });

    // A default-constructed File stands for no folder, and then no image entry is listed.
    if (imageFolder != juce::File())
        drives.add ({ imageDriveName, imagePrefix + imageFolder.getFullPathName() });

    return drives;
}

std::unique_ptr<DiscDrive> SystemDriveCatalogue::openDrive (const juce::String& address)
{
    if (address.startsWith (imagePrefix))
    {
        const auto folder = address.fromFirstOccurrenceOf (imagePrefix, false, false);

        // A relative or empty folder after the prefix gives no drive, as does a device path that
        // does not exist.
        if (! juce::File::isAbsolutePath (folder))
            return {};

        return std::make_unique<ImageDrive> (juce::File (folder));
    }

    if (! juce::File (address).exists())
        return {};

    return std::make_unique<OpticalDrive> (address);
}

} // namespace vantrell
