#pragma once

#include "project/IndexItem.h"
#include "project/MasterType.h"

namespace vantrell
{

/**
    What the upload package preparation needs from the workspace besides the project: its
    validation, its reset, and the views it refreshes once the project was read back from the
    package. The workspace implements it; tests implement it to observe the calls.
    Called on the message thread.
*/
class PackageWorkspace
{
public:
    virtual ~PackageWorkspace() = default;

    /** Checks the project before it is written; shows its own messages. */
    virtual bool validateProject() = 0;

    /** Starts a new, empty disc (project, grid, header fields, timeline, undo history). */
    virtual void resetProject() = 0;

    /** Shows the project as read from a fileset: grid, window title, header fields and the
        playback timeline. The layout pass has already run. */
    virtual void showReloadedProject() = 0;

    /** A prepared package keeps the customer from loading further files. */
    virtual void disableStartButton() = 0;
};

/** The workflow state that the package preparation reads and changes. */
struct PackageState
{
    bool editingLocked = false;
    RowList itemsBeforeChanges;    ///< the customer's own rows while the package stands
    RowPtr firstRowBeforeChanges;  ///< and their row 0, which plays audio on a DDP fileset's master
    RowList dataRowsBeforeChanges; ///< and the rows of their data session
    juce::File workFolder;         ///< the current package; File() until the first one
    MasterType masterType = MasterType::individualFiles;

    /** Lets go of the customer's rows kept aside: the package no longer stands for them. */
    void forgetCustomerRows()
    {
        itemsBeforeChanges.clear();
        firstRowBeforeChanges = nullptr;
        dataRowsBeforeChanges.clear();
    }
};

} // namespace vantrell
