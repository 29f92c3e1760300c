#pragma once

#include "core/UserInteraction.h"
#include "ddp/ControlFileCipher.h"
#include "ddp/PackageWorkspace.h"
#include "ddp/UploadPackage.h"
#include "project/CDItem.h"
#include "project/ProjectView.h"
#include "workspace/CustomGridModel.h"
#include "workspace/DiscHeaderFields.h"
#include "workspace/GridWorkspace.h"
#include "workspace/WorkspaceLayout.h"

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
    its work folder).

    Everything here runs on the message thread.
*/
class MainComponent final : public juce::Component,
                            public ProjectView,
                            public GridWorkspace,
                            public PackageWorkspace,
                            public juce::DragAndDropContainer
{
public:
    /** Builds the workspace and asks for the master type through ui, which also carries every
        later message box of the workspace. */
    explicit MainComponent (UserInteraction& ui);
    ~MainComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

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

    /** Sets the top-level window's title to the application's name. */
    void updateWindowTitle();

    /** Asked before the application quits: a non-empty project whose upload has not been
        completed needs the customer's confirmation ("Exit"). */
    bool canQuit();

    //==============================================================================
    CDItem& getProject() noexcept { return project; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** Where each part of the workspace goes at the current size. */
    WorkspaceLayout computeLayout() const;

    //==============================================================================
    // The track grid (MainComponentGrid.cpp)

    /** Asks for audio files and adds them after the selected track as one undo step; true when
        rows were added. */
    bool loadFiles();

    CustomGridModel& getGrid() noexcept { return *grid; }

    /** Holds the project against the disc's rules before it is written for upload; a wrong MCN
        check digit is selected in the MCN field while the customer is asked about it. */
    bool validateProject() override;

    ProjectSession& getSession() override { return session; }
    MasterType getMasterType() const override { return packageState.masterType; }
    bool isEditingLocked() const override { return packageState.editingLocked; }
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

    void showReloadedProject() override;
    void disableStartButton() override;

    /** The workflow state around the package: locking, the customer's rows, the work folder. */
    const PackageState& getPackageState() const noexcept { return packageState; }

private:
    //==============================================================================
    // Building (MainComponent.cpp)
    void createHeaderFields();
    void createFooter();
    void createStepButtons();
    void askForMasterType();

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

    bool uploadCompleted = false;
    juce::String applicationName;

    std::unique_ptr<DiscHeaderFields> headerFields;
    std::unique_ptr<juce::Label> totalLengthLabel, totalLengthCaption;
    std::unique_ptr<juce::Label> poweredByLabel;
    std::unique_ptr<juce::HyperlinkButton> infoLink;
    std::unique_ptr<juce::TextButton> startButton, burnButton, uploadButton;
    std::unique_ptr<juce::Label> startCaption, burnCaption, uploadCaption;
    std::unique_ptr<juce::Label> optionalLabel;
    std::unique_ptr<CustomGridModel> grid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

} // namespace vantrell
