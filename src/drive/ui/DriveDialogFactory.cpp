/*
 * Builds the copy and burn dialogs over one drive catalogue that the factory owns, handing each
 * the user interaction it was given. createForSettings makes the catalogue of this machine's
 * drives, with the image folder read from the stored settings. discCopied asks a copy dialog made
 * here for its result.
 */
#include "drive/ui/DriveDialogFactory.h"

#include "settings/StoredSettings.h"
#include "drive/ui/AudioBurnerDialog.h"
#include "drive/ui/RipperDialog.h"

namespace vantrell
{

DriveDialogFactory::DriveDialogFactory (UserInteraction& uiToUse, std::unique_ptr<DriveCatalogue> catalogueToUse)
    : ui (uiToUse), catalogue (std::move (catalogueToUse))
{
}

std::unique_ptr<DriveDialogFactory> DriveDialogFactory::createForSettings (UserInteraction& ui)
{
    auto& settings = *StoredSettings::getInstance();
    // A stored folder wins over the catalogue's default even when it is empty; only a missing key
    // falls back to the default.
    const auto folder = settings.getProperties().containsKey (getSettingKey (SettingID::imageDriveFolder))
                            ? settings.getString (SettingID::imageDriveFolder)
                            : SystemDriveCatalogue::defaultImageFolder().getFullPathName();
    // A relative or empty path gives a default juce::File instead of one resolved against the
    // working folder.
    const auto imageFolder = juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
    return std::make_unique<DriveDialogFactory> (ui, std::make_unique<SystemDriveCatalogue> (imageFolder));
}

std::unique_ptr<juce::Component> DriveDialogFactory::createCopyDialog (CDItem& project, const juce::File& tempFolder)
{
    return std::make_unique<RipperDialog> (project, tempFolder, *catalogue, ui);
}

bool DriveDialogFactory::discCopied (juce::Component& copyDialog) const
{
    // Any other component, such as a burn dialog, counts as no copy.
    auto* ripper = dynamic_cast<RipperDialog*> (&copyDialog);
    return ripper != nullptr && ripper->discCopied();
}

std::unique_ptr<juce::Component> DriveDialogFactory::createBurnDialog (CDItem& project)
{
    return std::make_unique<AudioBurnerDialog> (project, *catalogue, ui);
}

} // namespace vantrell
