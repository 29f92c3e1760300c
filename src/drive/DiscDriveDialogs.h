#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

class CDItem;

/** The disc-drive dialogs that the workflow hosts in its "Copy CD" and "Burn CD" windows. */
class DiscDriveDialogs
{
public:
    virtual ~DiscDriveDialogs() = default;

    /** Content of the "Copy CD" window: fills the project from a disc; temporary files go to tempFolder. */
    virtual std::unique_ptr<juce::Component> createCopyDialog (CDItem& project, const juce::File& tempFolder) = 0;

    /** True once the given copy dialog copied a disc into the project. */
    virtual bool discCopied (juce::Component& copyDialog) const = 0;

    /** Content of the "Burn CD" window: burns the project. */
    virtual std::unique_ptr<juce::Component> createBurnDialog (CDItem& project) = 0;
};

} // namespace vantrell
