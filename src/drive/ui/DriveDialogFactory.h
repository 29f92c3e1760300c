#pragma once

#include "core/UserInteraction.h"
#include "drive/ui/DiscDriveDialogs.h"
#include "drive/DriveCatalogue.h"

namespace vantrell
{

/**
    Makes the burner and copy dialogs on a set of drives; the workflow hosts them. The
    application's drives are this machine's, with the disc-image drive on the folder that the
    settings name. Message thread.
*/
class DriveDialogFactory final : public DiscDriveDialogs
{
public:
    DriveDialogFactory (UserInteraction& ui, std::unique_ptr<DriveCatalogue> catalogue);

    /** This machine's drives, the image drive as the settings say. */
    static std::unique_ptr<DriveDialogFactory> createForSettings (UserInteraction& ui);

    std::unique_ptr<juce::Component> createCopyDialog (CDItem& project, const juce::File& tempFolder) override;
    bool discCopied (juce::Component& copyDialog) const override;
    std::unique_ptr<juce::Component> createBurnDialog (CDItem& project) override;

private:
    UserInteraction& ui;
    std::unique_ptr<DriveCatalogue> catalogue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveDialogFactory)
};

} // namespace vantrell
