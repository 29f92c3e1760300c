#pragma once

#include "drive/DiscDrive.h"

#include <memory>

namespace vantrell
{

/** What the drives are listed for: the burner lists writers, the copy dialog readers. */
enum class DrivePurpose
{
    burning,
    copying
};

/** One item of the device list. */
struct DriveEntry
{
    juce::String name;    ///< as the device list shows it
    juce::String address; ///< a device node such as /dev/sr0, or "image:" followed by a folder
};

/** Finds and opens drives; the dialogs and the command line get theirs from here, tests a double. */
class DriveCatalogue
{
public:
    virtual ~DriveCatalogue() = default;

    /** Starts the drive libraries; false when they can't be used at all. */
    virtual bool initialise() = 0;

    virtual juce::Array<DriveEntry> listDrives (DrivePurpose purpose) = 0;

    /** Opens the drive at the address; null when there is none. */
    virtual std::unique_ptr<DiscDrive> openDrive (const juce::String& address) = 0;
};

/**
    The drives of this machine: every real drive that can do the job (libcdio finds them,
    libburn and libcdio drive them) and, unless it is switched off, the disc-image drive
    "Disc image (folder)" on the given folder, listed last. Message thread or the command-line
    tool's thread.
*/
class SystemDriveCatalogue final : public DriveCatalogue
{
public:
    /** imageFolder: the image drive's folder; File() leaves the image drive out. */
    explicit SystemDriveCatalogue (const juce::File& imageFolder);

    static constexpr const char* imageDriveName = "Disc image (folder)";
    static constexpr const char* imagePrefix = "image:";

    /** The image drive's folder when no other is named: below $XDG_DATA_HOME (or
        ~/.local/share). */
    static juce::File defaultImageFolder();

    bool initialise() override;
    juce::Array<DriveEntry> listDrives (DrivePurpose purpose) override;
    std::unique_ptr<DiscDrive> openDrive (const juce::String& address) override;

private:
    const juce::File imageFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemDriveCatalogue)
};

} // namespace vantrell
