#pragma once

#include "core/UserInteraction.h"
#include "ddp/ControlFileCipher.h"
#include "ddp/DDPMaster.h"
#include "ddp/PackageWorkspace.h"
#include "ddp/UploadPackage.h"
#include "workspace/TransportPanel.h"
#include "project/CDItem.h"
#include "project/ProjectView.h"
#include "workspace/CustomGridModel.h"
#include "workspace/DiscHeaderFields.h"
#include "workspace/DiscSheets.h"
#include "workspace/GridWorkspace.h"
#include "workspace/ProjectDocument.h"
#include "workspace/WorkflowSteps.h"
#include "workspace/WorkflowWorkspace.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/WorkspaceLayout.h"
#include "workspace/WorkspaceServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    The workspace: the one content component of the main window. It owns the disc project with
    its undo history, the disc header fields (DiscHeaderFields), the total length, the step
    buttons and the workflow state, and brings the views up to date after every change.

    Its member functions are split by concern over several files: MainComponent.cpp (building,
    tearing down, the project view), MainComponentLayout.cpp (layout and painting),
    MainComponentGrid.cpp (the track grid) and MainComponentPackage.cpp (the upload package in
    its work folder). The step buttons with the workflow (WorkflowSteps) and the menu bar with
    its commands (WorkspaceCommands) are parts of their own that it owns and wires.

    Everything here runs on the message thread.
*/
class MainComponent final : public juce::Component,
                            public ProjectView,
                            public GridWorkspace,
                            public PackageWorkspace,
                            public WorkflowWorkspace,
                            public ProjectDocument::Workspace,
                            public juce::DragAndDropContainer
{
public:
    /** Builds the workspace and asks for the master type through the services' user interaction,
        which also carries every later message box of the workspace. */
    explicit MainComponent (const WorkspaceServices& services);
    ~MainComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Space plays or pauses, cursor-up and cursor-down go to the previous and next track. */
    bool keyPressed (const juce::KeyPress& key) override;

    //==============================================================================
    /** Runs the layout pass (which shows the new total length) and refreshes the grid. */
    void refreshProject() override;

    /** Rebuilds the playback timeline from the rows. */
    void loadTimeline() override;

    /** Shows the project's disc title, performer and MCN (or empty texts when clearFirst is
        true) without change messages, carets at the start, tooltips set to the texts. */
    void refreshHeaderFields (bool clearFirst) override;

    /** Shows the disc's total length in its "mm:ss:ff" form. */
    void showTotalLength (CDDuration total) override;

    /** Sets the top-level window's title: the application's name, after the project's name and
        its unsaved-changes mark once there is a project to name. */
    void updateWindowTitle() override;

    /** Asked before the application quits: a non-empty project whose upload has not been
        completed needs the customer's confirmation ("Exit"); when it has unsaved changes, a save
        is offered too ("Save and Exit"). */
    bool canQuit();

    //==============================================================================
    CDItem& getProject() noexcept override { return project; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** The cipher of this run's DDP control files (DDPID, DDPMS, PQDESCR). */
    const ControlFileCipher& getStartupCipher() const noexcept { return startupCipher; }

    /** Where each part of the workspace goes at the current size. */
    WorkspaceLayout computeLayout() const;

    //==============================================================================
    // The track grid (MainComponentGrid.cpp)

    /** Asks for audio files and adds them after the selected track as one undo step; true when
        rows were added. */
    bool loadFiles() override;

    CustomGridModel& getGrid() noexcept { return *grid; }

    /** The transport controls, the timeline and the audio output. */
    TransportPanel& getTransportPanel() noexcept { return *transportPanel; }

    /** Stops playback (fading out); the step buttons call it before they change the disc. */
    void pausePlaying() { transportPanel->pausePlaying(); }

    /** Holds the project against the disc's rules before it is written for upload; a wrong MCN
        check digit is selected in the MCN field while the customer is asked about it. */
    bool validateProject() override;

    ProjectSession& getSession() override { return session; }
    MasterType getMasterType() const override { return packageState.masterType; }
    bool isEditingLocked() const override { return packageState.editingLocked || ddpMaster != nullptr; }
    bool isPlaying() const override;
    bool isPositionOutsideSelectedRow (int row) const override;
    void seekTo (double seconds) override;
    int readIntSetting (SettingID id) const override;
    void filesAdded() override;
    juce::DragAndDropContainer& getDragContainer() override { return *this; }
    void takeKeyboardFocus() override { grabKeyboardFocus(); }

    //==============================================================================
    // The upload package (MainComponentPackage.cpp)

    /** Validates the project, writes the DDP fileset and "Filetype.txt" into a fresh private
        work folder behind the "Please wait..." window and shows the project read back from it.
        Returns true at once while a prepared package is locked; false after any failure, each
        of which has shown its message. */
    bool preparePackage();

    /** Writes the project as a DDP fileset into folder, with CD-Text when it has any. */
    bool writeFileset (const juce::File& folder);

    /** Replaces the project by the fileset in folder and shows it; on failure the project is
        left empty. */
    bool reloadFromFileset (const juce::File& folder);

    /** Starts a new, empty disc: project, grid, total length, header fields, undo history. */
    void resetProject() override;

    void startNewDisc() override;

    void showReloadedProject() override;
    void disableStartButton() override;

    //==============================================================================
    // The project file (MainComponent.cpp)

    void showReplacedProject (CDItem& scratch) override;
    void documentChanged() override { updateWindowTitle(); }

    /** Asks for the folder of a DDP fileset and, through the document, makes its disc the
        master: the rows play the fileset's image, so the grid is read-only and Step 1 adds no
        files, while the header fields stay the customer's. Before a fileset is written from it,
        the customer hears what will differ from the original. Any other disc ends it. */
    void openDDPFileset();

    //==============================================================================
    // The workflow and the menus (MainComponent.cpp)

    ProjectView& getProjectView() override { return *this; }
    void setHeaderEditing (Editing editing) override;
    void showMcnFieldWhenSet() override;
    bool acceptsFiles() const override { return ddpMaster == nullptr; }
    void pauseBeforeStep() override;

    WorkflowSteps& getWorkflow() noexcept { return *workflow; }

    /** The menu-bar model and command target that the main window installs. */
    WorkspaceCommands& getCommands() noexcept { return *commands; }

    juce::AudioDeviceManager& getAudioDeviceManager() noexcept
    {
        return transportPanel->getAudioOutput().getDeviceManager();
    }

    /** The workflow state around the package: locking, the customer's rows, the work folder. */
    const PackageState& getPackageState() const noexcept { return packageState; }

private:
    //==============================================================================
    // Building (MainComponent.cpp)
    void createHeaderFields();
    void createFooter();

    //==============================================================================
    // The track grid (MainComponentGrid.cpp)
    void createGrid();
    void storeGridLayout();

    //==============================================================================
    // The upload package (MainComponentPackage.cpp)
    void deleteWorkFolder();

    //==============================================================================
    UserInteraction& interaction;

    CDItem project;
    juce::UndoManager undoManager;
    ControlFileCipher startupCipher; ///< keys the DDP control files of this run; never stored

    ProjectSession session { project, undoManager, *this, interaction };

    PackageState packageState; ///< masterType, editingLocked, itemsBeforeChanges, workFolder
    UploadPackage uploadPackage { project, interaction, startupCipher, *this, packageState };

    juce::String applicationName;

    std::unique_ptr<DiscHeaderFields> headerFields;
    std::unique_ptr<juce::Label> totalLengthLabel, totalLengthCaption;
    std::unique_ptr<juce::Label> poweredByLabel;
    std::unique_ptr<juce::HyperlinkButton> infoLink;
    std::unique_ptr<CustomGridModel> grid;
    std::unique_ptr<TransportPanel> transportPanel;

    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<DDPMaster> ddpMaster;    ///< the fileset the disc is the master of; null otherwise
    std::unique_ptr<DDPMaster> openedMaster; ///< read by openDDPFileset(), taken over as its disc comes in
    std::unique_ptr<DiscSheets> sheets;
    std::unique_ptr<WorkflowSteps> workflow;
    std::unique_ptr<WorkspaceCommands> commands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

} // namespace vantrell
