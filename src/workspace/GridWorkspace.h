#pragma once

#include "import/ImportOptions.h"
#include "project/MasterType.h"
#include "project/ProjectSession.h"
#include "settings/SettingID.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    What the track grid asks of the workspace that holds it: the project with its undo history
    and user interaction, the workflow state that locks the cells, the playback position, the
    settings that shape edits, and the drag container row drags run in. MainComponent implements
    it; keeping the grid on this narrow interface keeps the two apart. Message thread only.
*/
class GridWorkspace
{
public:
    virtual ~GridWorkspace() = default;

    /** The project, its undo manager, the views to refresh and the user to ask. */
    virtual ProjectSession& getSession() = 0;

    /** Where the master comes from: a copied audio CD's rows are not edited by hand. */
    virtual MasterType getMasterType() const = 0;

    /** True while nothing in the grid may be edited: a prepared package waits for upload, or
        the disc is a DDP fileset's master, whose rows are its image. */
    virtual bool isEditingLocked() const = 0;

    /** True while the transport plays. */
    virtual bool isPlaying() const = 0;

    /** True when the playback position (whole frames) lies outside the given audio row. */
    virtual bool isPositionOutsideSelectedRow (int row) const = 0;

    /** Moves the playback position; -1 means the start of the selected row. */
    virtual void seekTo (double seconds) = 0;

    /** Shows the disc's total length after a layout pass. */
    virtual void showTotalLength (CDDuration total) = 0;

    /** Reads an integer setting, its default when it is not stored. */
    virtual int readIntSetting (SettingID id) const = 0;

    /** The import settings as stored. */
    ImportOptions getImportOptions() const
    {
        return { readIntSetting (SettingID::defaultPause), readIntSetting (SettingID::indexOffset) };
    }

    /** Called after files dropped on the grid added rows, so that the workflow can go on. */
    virtual void filesAdded() = 0;

    /** Where row drags run. */
    virtual juce::DragAndDropContainer& getDragContainer() = 0;

    /** Takes the keyboard focus away from a cell, which commits its edit. */
    virtual void takeKeyboardFocus() = 0;
};

} // namespace vantrell
