#pragma once

#include "project/CDItem.h"
#include "project/ProjectView.h"

namespace vantrell
{

/** Whether the customer may change the project. */
enum class Editing
{
    allowed,
    locked
};

/**
    What the workflow steps ask of the workspace that holds them: the project and its views, the
    header fields, the customer's own way of adding files, and the playback to pause before a
    step. MainComponent implements it. Message thread only.
*/
class WorkflowWorkspace
{
public:
    virtual ~WorkflowWorkspace() = default;

    /** The views that follow the project: layout pass and grid, timeline, header fields. */
    virtual ProjectView& getProjectView() = 0;

    virtual CDItem& getProject() = 0;

    /** Starts a new, empty disc (project, grid, header fields, timeline, undo history). */
    virtual void resetProject() = 0;

    /** resetProject() for a disc of its own: no project file holds it yet. */
    virtual void startNewDisc() = 0;

    virtual void updateWindowTitle() = 0;

    /** Makes the header fields editable or read-only (the grid follows the workflow state). */
    virtual void setHeaderEditing (Editing editing) = 0;

    /** Shows the MCN field exactly when its text, trimmed, is not empty. */
    virtual void showMcnFieldWhenSet() = 0;

    /** The Load Files flow: asks for audio files and adds them after the grid's selected row.
        True when rows were added. */
    virtual bool loadFiles() = 0;

    /** False while the disc is a DDP fileset's master, whose rows are its image: Step 1 adds
        no files to it. */
    virtual bool acceptsFiles() const = 0;

    /** Called as every step begins (except "Make Changes"): a playing disc is paused and its
        position remembered. */
    virtual void pauseBeforeStep() = 0;
};

} // namespace vantrell
