#pragma once

#include "core/UserInteraction.h"
#include "drive/DriveCatalogue.h"
#include "drive/DriveJobView.h"

namespace vantrell::cli
{

/** Shows a drive job's status and progress through the terminal's job window. */
class JobProgressView final : public DriveJobView
{
public:
    explicit JobProgressView (JobProgress& progress);

    bool shouldStop() const override;
    void showStatus (const juce::String& text) override;
    void showProgress (double value) override;
    void showBuffer (double) override {}
    void showSpeed (const juce::String&) override {}
    void showTimes (const juce::String&, const juce::String&) override {}

private:
    JobProgress& progress;

    JUCE_DECLARE_NON_COPYABLE (JobProgressView)
};

/** Opens the drive that --drive names (a device node, or image:FOLDER) for the purpose and
    checks that its disc suits the job; null after a message on stderr. */
std::unique_ptr<DiscDrive> openDriveForJob (const juce::String& command, const juce::String& address,
                                            DrivePurpose purpose);

} // namespace vantrell::cli
