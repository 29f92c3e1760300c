#include "workspace/WorkflowSteps.h"

#include "settings/StoredSettings.h"
#include "core/PrivateTempFolder.h"
#include "drive/ui/DiscDriveDialogs.h"
#include "upload/FtpUploader.h"
#include "workspace/AttachedCaption.h"
#include "workspace/HostedDialog.h"

namespace vantrell
{

namespace
{
constexpr juce::uint32 stepButtonGreen = 0xff00863e;
constexpr const char* burnTestCdText = "Burn Test CD";
constexpr const char* makeChangesText = "Make Changes";

std::unique_ptr<juce::TextButton> makeStepButton (const juce::String& id, const juce::String& text)
{
    auto button = std::make_unique<juce::TextButton> (text, text);
    button->setComponentID (id);
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (stepButtonGreen));
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (stepButtonGreen));
    return button;
}

/** A slider question of the workflow: "Ok" (0) or "Cancel" (1). */
Form sliderForm (const juce::String& title, const juce::String& text, int minimum, int maximum, int value)
{
    Form form;
    form.box = { MessageIcon::question, title, text, { "Ok", "Cancel" } };
    form.slider = FormSlider { minimum, maximum, value };
    return form;
}

} // namespace

WorkflowSteps::WorkflowSteps (juce::Component& component, WorkflowWorkspace& workspaceToUse, const Services& services,
                              PackageState& stateToUse, UploadPackage& packageToUse, const ControlFileCipher& cipher)
    : workspaceComponent (component), workspace (workspaceToUse), ui (services.ui), discDrive (services.discDrive),
      quitApplication (services.quitApplication), state (stateToUse), package (packageToUse),
      transferListener (services.ui), serviceBaseUrl (services.serviceBaseUrl)
{
    // The package's control files are enciphered on disk and go out plain.
    transferListener.setControlFileCipher (&cipher);

    startButton = makeStepButton ("startButton", "Load Files");
    burnButton = makeStepButton ("burnButton", burnTestCdText);
    uploadButton = makeStepButton ("uploadButton", "Upload");

    for (auto* button : { startButton.get(), burnButton.get(), uploadButton.get() })
    {
        workspaceComponent.addAndMakeVisible (*button);
        button->addListener (this);
    }

    startCaption = attachCaption (workspaceComponent, *startButton, "Step 1");
    burnCaption = attachCaption (workspaceComponent, *burnButton, "Step 2");
    uploadCaption = attachCaption (workspaceComponent, *uploadButton, "Step 3");

    burnButton->setEnabled (false);
    uploadButton->setEnabled (false);

    optionalLabel = std::make_unique<juce::Label> ("optionalLabel", "* optional");
    optionalLabel->setComponentID ("optionalLabel");
    optionalLabel->setEditable (false);
    workspaceComponent.addAndMakeVisible (*optionalLabel);
}

WorkflowSteps::~WorkflowSteps()
{
    for (auto* button : { startButton.get(), burnButton.get(), uploadButton.get() })
        button->removeListener (this);
}

void WorkflowSteps::askForMasterType()
{
    const auto choice = ui.showMessage ({ MessageIcon::question,
                                          "Master Type",
                                          "Please specify what type of master you want to use as a source.",
                                          { "Audio CD (Physical Disc)", "Individual Files (WAV, AIFF, FLAC)" } });

    // Closing the box without a choice counts as individual files.
    state.masterType = choice == 0 ? MasterType::audioCD : MasterType::individualFiles;

    showStartButtonText();
}

void WorkflowSteps::showStartButtonText()
{
    const auto startText = state.masterType == MasterType::audioCD ? "Copy CD" : "Load Files";
    startButton->setButtonText (startText);
    startButton->setTooltip (startText);
}

void WorkflowSteps::filesDropped()
{
    // Only an editable disc takes drops, so this is the Empty or Loaded state, now Loaded.
    burnButton->setEnabled (true);
    uploadButton->setEnabled (true);
    keepDiscAtVerification = true;
}

void WorkflowSteps::projectReplaced()
{
    // A disc from a file is a disc of files, whatever the master type was: Step 1 adds files to
    // it (unless it is a DDP fileset's master).
    state.masterType = MasterType::individualFiles;
    showStartButtonText();

    // A package of the disc that was replaced belongs to that disc.
    state.forgetCustomerRows();
    setEditing (Editing::allowed);
    setBurnButtonText (burnTestCdText);

    const auto ready = ! workspace.getProject().isEmpty();
    startButton->setEnabled (workspace.acceptsFiles());
    burnButton->setEnabled (ready);
    uploadButton->setEnabled (ready);
    uploadCompleted = false;
    keepDiscAtVerification = true;
    workspace.showMcnFieldWhenSet();
}

void WorkflowSteps::layOut (const WorkspaceLayout& layout)
{
    startButton->setBounds (layout.startButton);
    burnButton->setBounds (layout.burnButton);
    uploadButton->setBounds (layout.uploadButton);
    optionalLabel->setBounds (layout.optionalLabel);
}

void WorkflowSteps::disableStartButton() { startButton->setEnabled (false); }

//==============================================================================
void WorkflowSteps::buttonClicked (juce::Button* button)
{
    // Every step begins here; only "Make Changes" leaves a playing disc alone.
    if (button != burnButton.get() || state.itemsBeforeChanges.empty())
        workspace.pauseBeforeStep();

    if (button == startButton.get())
        loadOrCopy();
    else if (button == burnButton.get())
        burnOrMakeChanges();
    else if (button == uploadButton.get())
        upload();
}

//==============================================================================
// Step 1

void WorkflowSteps::loadOrCopy()
{
    // A files master keeps a verified customer for the rest of the session; a disc is copied for
    // a customer named afresh each time.
    const auto askCustomer = state.masterType == MasterType::audioCD || service == nullptr;

    if (askCustomer)
    {
        if (! askForClientInformation())
            return;

        // A customer starts from an empty disc, unless they opened or dropped their disc in first.
        if (! keepDiscAtVerification)
            workspace.startNewDisc();
    }

    keepDiscAtVerification = false;

    bool loaded = false;

    if (state.masterType == MasterType::audioCD)
    {
        loaded = copyFromDisc();
    }
    else
    {
        ui.showMessage (
            { MessageIcon::info,
              "Important!",
              "The Vantrell App supports WAV, AIFF, FLAC files at a sample rate of 44.1K.  If you are unable to find your "
              "files in the \"Open File\" window, then they are not supported by the Vantrell App.\r\n\r\nIf you need to "
              "upload other file types, you cannot use this Vantrell App. Please go back to the \"Upload Method\" page in "
              "the Brindelhub and select Tarvex.",
              { "OK" } });

        auto spacing =
            sliderForm ("Track spacing",
                        "Set the spacing (in seconds) to add between each of your tracks.\r\n\r\nIf you have "
                        "already added custom spacing (silence) to the ends of your files, please choose 0 "
                        "below.",
                        0, 4, StoredSettings::getInstance()->getInt (SettingID::defaultPause) / 75);

        if (ui.showForm (spacing) != 0)
            return;

        StoredSettings::getInstance()->set (SettingID::defaultPause, spacing.slider->value * 75);
        loaded = workspace.loadFiles();
    }

    // A copy that did not complete leaves no disc to go on with (the project was emptied or holds
    // part of one); files not chosen leave the rows loaded before as they were.
    const auto ready =
        loaded || (state.masterType == MasterType::individualFiles && ! workspace.getProject().isEmpty());
    burnButton->setEnabled (ready);
    uploadButton->setEnabled (ready);

    setEditing (Editing::allowed);
    refreshViews();
    workspace.showMcnFieldWhenSet();
}

bool WorkflowSteps::askForClientInformation()
{
    const auto previousCustomer = customerId;
    const auto previousProject = projectId;

    for (;;)
    {
        Form form;
        form.box = { MessageIcon::question, "Client Information", {}, { "Ok", "Cancel" } };
        form.textFields = { { "CT", "Customer ID#", customerId }, { "QT", "Quotation/Sales ID#", projectId } };
        form.note = "You can find your Customer ID# and Quotation/Sales ID# on the webpage where you downloaded this "
                    "application.";

        if (ui.showForm (form) != 0)
        {
            // Nothing changes: the identifiers of the last verification stay in force.
            customerId = previousCustomer;
            projectId = previousProject;
            return false;
        }

        customerId = form.textFields[0].text.trim().toUpperCase();
        projectId = form.textFields[1].text.trim().toUpperCase();

        // A failed verification has told its own reason; the empty-field hint is only for empty fields.
        if (customerId.isEmpty() || projectId.isEmpty())
            showError (ui, "Please enter a value in both fields.");
        else if (verifyCustomer())
            break;
    }

    return true;
}

bool WorkflowSteps::verifyCustomer()
{
    // A failed attempt must not undo an earlier verification, so each one asks with a fresh client.
    auto attempt = std::make_unique<WebServiceClient> (transferListener, serviceBaseUrl);

    if (! attempt->verifyUser (customerId, projectId))
        return false;

    service = std::move (attempt);
    isMultiDisc = service->isMultiDiscProject();
    return true;
}

bool WorkflowSteps::copyFromDisc()
{
    juce::String error;
    const auto tempFolder = privateTempFolder (error);

    if (tempFolder == juce::File())
    {
        showError (ui, error);
        return false;
    }

    for (auto* name : { "audio.wav", "data.iso" })
        tempFolder.getChildFile (name).deleteFile();

    return copyCd (tempFolder);
}

bool WorkflowSteps::copyCd (const juce::File& tempFolder)
{
    if (discDrive == nullptr)
    {
        showError (ui, noDriveSupportText);
        return false;
    }

    workspace.startNewDisc();
    auto dialog = discDrive->createCopyDialog (workspace.getProject(), tempFolder);
    dialog->setSize (430, 440);
    runHostedDialog ("Copy CD", *dialog, workspaceComponent);

    workspace.getProjectView().refreshProject();
    workspace.updateWindowTitle();
    workspace.getProjectView().refreshHeaderFields (false);
    workspace.getProjectView().loadTimeline();
    return discDrive->discCopied (*dialog);
}

//==============================================================================
// Step 2

void WorkflowSteps::burnOrMakeChanges()
{
    if (! state.itemsBeforeChanges.empty())
    {
        putBackCustomerRows();

        // Disc 1 is proposed afresh, so the customer may still choose a single upload path again.
        if (discNumber == 1)
            discNumber = 0;

        return;
    }

    if (! preparePackage())
        return;

    setEditing (Editing::locked);
    setBurnButtonText (makeChangesText);
    refreshViews();
    showBurnDialog();
}

void WorkflowSteps::showBurnDialog()
{
    if (discDrive == nullptr)
    {
        showError (ui, noDriveSupportText);
        return;
    }

    auto dialog = discDrive->createBurnDialog (workspace.getProject());
    dialog->setSize (430, 440);
    runHostedDialog ("Burn CD", *dialog, workspaceComponent);
}

//==============================================================================
// Step 3

void WorkflowSteps::upload()
{
    const auto confirmed =
        ui.showMessage ({ MessageIcon::warning,
                          "Please read before uploading!",
                          "It is recommended that a Test CD be burnt and thoroughly proofed before proceeding with the "
                          "upload.\r\n\r\nI have thoroughly proofed the audio quality, CD-Text (Song Title, Performer, "
                          "Album Title), and ISRC Code information and understand that my final CDs will match the "
                          "uploaded files exactly.",
                          { "Ok", "Cancel" } })
        == 0;

    // A disc opened from a file reaches this step without Step 1, which names the customer.
    if (! confirmed || (service == nullptr && ! askForClientInformation()) || ! preparePackage())
        return;

    setEditing (Editing::locked);
    setBurnButtonText (makeChangesText);
    uploadButton->setEnabled (false);
    refreshViews();

    if (! askForDiscNumber() || ! deliver())
        return;

    uploadCompleted = true;

    if (discNumber > 0)
        askToContinueMultiDisc();
}

bool WorkflowSteps::askForDiscNumber()
{
    if (discNumber == 0 && ! isMultiDisc)
        return true;

    if (discNumber == 0)
        discNumber = 1;

    auto form = sliderForm ("Multi-disc", "Set the current disc number", discNumber, 100, discNumber);

    if (ui.showForm (form) != 0)
        return false;

    discNumber = form.slider->value;
    return true;
}

bool WorkflowSteps::deliver()
{
    // Only reachable after a verification: Step 3 is enabled by a successful Step 1.
    jassert (service != nullptr);

    if (service == nullptr)
        return false;

    // The work folder is this run's own, written and read back by the package: all it holds is
    // the package, sent in name order.
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (state.workFolder, false, "*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());

    names.sort (false);

    FtpUploader uploader (transferListener, service->getFtpAccount());
    return uploader.deleteRemoteContents (discNumber) && uploader.uploadFiles (state.workFolder, names, discNumber)
           && service->createActivities();
}

void WorkflowSteps::askToContinueMultiDisc()
{
    const auto choice = ui.showMessage (
        { MessageIcon::question,
          "Multi-Disc",
          "Continue multi-disc upload?",
          { "Yes - Clear current content", "No - Exit Software", "Cancel - Go back and make changes" } });

    if (choice == 0)
    {
        workspace.startNewDisc();
        state.forgetCustomerRows();
        setEditing (Editing::allowed);
        startButton->setEnabled (true);
        setBurnButtonText (burnTestCdText);
        burnButton->setEnabled (false);
        uploadButton->setEnabled (false);
        refreshViews();
        ++discNumber;
    }
    else if (choice == 1)
    {
        quitApplication();
    }
    else
    {
        // Closing the box goes back too: nothing is lost that way.
        putBackCustomerRows();
    }
}

//==============================================================================
bool WorkflowSteps::preparePackage()
{
    if (package.preparePackage())
        return true;

    // A preparation that failed after it took the customer's rows aside gives them back: the
    // workspace stays Loaded, with nothing kept for a "Make Changes" that the button does not offer.
    if (! state.itemsBeforeChanges.empty())
        giveBackCustomerRows();

    return false;
}

void WorkflowSteps::giveBackCustomerRows()
{
    auto& project = workspace.getProject();
    project.rows = std::move (state.itemsBeforeChanges);
    project.firstRow = std::move (state.firstRowBeforeChanges);
    project.dataRows = std::move (state.dataRowsBeforeChanges);
    state.forgetCustomerRows();
    refreshViews();
    workspace.getProjectView().loadTimeline();
}

void WorkflowSteps::putBackCustomerRows()
{
    setEditing (Editing::allowed);
    startButton->setEnabled (workspace.acceptsFiles());
    burnButton->setEnabled (true);
    uploadButton->setEnabled (true);
    setBurnButtonText (burnTestCdText);
    giveBackCustomerRows();
    uploadCompleted = false;
}

void WorkflowSteps::setEditing (Editing editing)
{
    state.editingLocked = editing == Editing::locked;
    workspace.setHeaderEditing (editing);
}

void WorkflowSteps::setBurnButtonText (const juce::String& text)
{
    burnButton->setButtonText (text);
    burnButton->setTooltip (text);
}

void WorkflowSteps::refreshViews()
{
    workspace.getProjectView().refreshProject();
    workspace.getProjectView().refreshHeaderFields (false);
}

} // namespace vantrell
