#pragma once

#include "core/UserInteraction.h"
#include "ddp/ControlFileCipher.h"
#include "ddp/PackageWorkspace.h"
#include "ddp/UploadPackage.h"
#include "upload/TransferProgressListener.h"
#include "upload/WebServiceClient.h"
#include "workspace/WorkflowWorkspace.h"
#include "workspace/WorkspaceLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

class DiscDriveDialogs;

/**
    The customer's three steps, one button each: Step 1 ("Load Files" or "Copy CD") identifies the
    customer with the web service and fills the project, Step 2 ("Burn Test CD") prepares the
    package and burns a test disc, Step 3 ("Upload") prepares the package and delivers it. The
    buttons' enabled states, their texts, the lock of the workspace and the customer's rows kept
    while a package stands always agree with one of these states:

    | state                  | Step 1   | Step 2                  | Step 3   | editing               |
    | Empty                  | enabled  | "Burn Test CD" disabled | disabled | allowed               |
    | Loaded                 | enabled  | "Burn Test CD" enabled  | enabled  | allowed               |
    | Prepared after Step 2  | disabled | "Make Changes" enabled  | enabled  | locked                |
    | Prepared after Step 3  | disabled | "Make Changes" enabled  | disabled | locked                |
    | Next disc              | enabled  | "Burn Test CD" disabled | disabled | allowed, empty disc   |

    While the disc is a DDP fileset's master, Step 1 stays disabled: it would add files to the
    fileset's image. A step that fails stays in the state it had reached. The buttons are
    children of the workspace; every dialog is centred on it. Message thread only.
*/
class WorkflowSteps final : private juce::Button::Listener
{
public:
    /** What the workflow reaches outside the workspace through. */
    struct Services
    {
        UserInteraction& ui;
        DiscDriveDialogs* discDrive = nullptr; ///< null where this build has no disc drive support
        juce::String serviceBaseUrl;           ///< the manufacturer's web service
        std::function<void()> quitApplication; ///< ends the application at once
    };

    WorkflowSteps (juce::Component& workspaceComponent, WorkflowWorkspace& workspace, const Services& services,
                   PackageState& state, UploadPackage& package, const ControlFileCipher& startupCipher);
    ~WorkflowSteps() override;

    /** Asks whether the master is a physical audio CD or individual files and names Step 1. */
    void askForMasterType();

    /** Puts the buttons and their captions where the layout says. */
    void layOut (const WorkspaceLayout& layout);

    /** The "* optional" note under Step 2, whose text width the layout needs. */
    juce::Label& getOptionalLabel() noexcept { return *optionalLabel; }

    /** A prepared package keeps the customer from loading further files. */
    void disableStartButton();

    /** Files dropped on the grid made or grew the disc: the state is Loaded, and the customer
        named in Step 1 or Step 3 keeps the disc. */
    void filesDropped();

    /** The workspace now shows a disc opened from a file: the state is Loaded (Empty for a disc
        without tracks) with a files master, and the customer named in Step 1 or Step 3 keeps it. */
    void projectReplaced();

    /** Hosts the CD copy in the "Copy CD" window after resetting the project; true when a disc
        was copied into the project. */
    bool copyCd (const juce::File& tempFolder);

    /** Hosts the test-CD burner in the "Burn CD" window. */
    void showBurnDialog();

    bool isUploadCompleted() const noexcept { return uploadCompleted; }
    void clearUploadCompleted() noexcept { uploadCompleted = false; }

    const juce::String& getCustomerId() const noexcept { return customerId; }
    const juce::String& getProjectId() const noexcept { return projectId; }
    int getDiscNumber() const noexcept { return discNumber; }
    bool isMultiDiscProject() const noexcept { return isMultiDisc; }

    /** The message shown where a disc drive is needed but this build has no support for one. */
    static constexpr const char* noDriveSupportText =
        "This version of the Vantrell App has no disc drive support: no CD can be copied or burned.";

private:
    void buttonClicked (juce::Button*) override;

    void loadOrCopy();
    void burnOrMakeChanges();
    void upload();

    bool askForClientInformation();
    bool verifyCustomer();
    bool copyFromDisc();
    bool loadFromFiles();
    bool preparePackage();
    bool askForDiscNumber();
    bool deliver();
    void askToContinueMultiDisc();

    void showStartButtonText();
    void setEditing (Editing editing);
    void setBurnButtonText (const juce::String& text);
    void refreshViews();
    void giveBackCustomerRows();
    void putBackCustomerRows();

    juce::Component& workspaceComponent;
    WorkflowWorkspace& workspace;
    UserInteraction& ui;
    DiscDriveDialogs* discDrive;
    std::function<void()> quitApplication;
    PackageState& state;
    UploadPackage& package;

    TransferProgressListener transferListener;
    juce::String serviceBaseUrl;
    std::unique_ptr<WebServiceClient> service; ///< the last successful verification; null before

    juce::String customerId, projectId;
    int discNumber = 0;
    bool isMultiDisc = false;
    bool uploadCompleted = false;
    bool keepDiscAtVerification = false; ///< the disc was opened or dropped in before the customer was named

    std::unique_ptr<juce::TextButton> startButton, burnButton, uploadButton;
    std::unique_ptr<juce::Label> startCaption, burnCaption, uploadCaption, optionalLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkflowSteps)
};

} // namespace vantrell
