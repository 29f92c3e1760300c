#include "workspace/MainComponent.h"

#include "core/AppInfo.h"
#include "settings/StoredSettings.h"
#include "settings/WebPages.h"
#include "workspace/AttachedCaption.h"

namespace vantrell
{

MainComponent::MainComponent (const WorkspaceServices& services) : interaction (services.ui)
{
    document = std::make_unique<ProjectDocument> (project, undoManager, packageState, interaction, *this);
    createHeaderFields();
    createFooter();

    const WorkflowSteps::Services workflowServices { services.ui, services.discDrive,
                                                     StoredSettings::webServiceBaseUrl(), services.quitApplication };
    workflow =
        std::make_unique<WorkflowSteps> (*this, *this, workflowServices, packageState, uploadPackage, startupCipher);
    workflow->askForMasterType();
    createGrid();
    transportPanel =
        std::make_unique<TransportPanel> (*this, project, *grid, interaction, services.addAudioDeviceTypes);

    applicationName = appName;
    updateWindowTitle();

    // The customer's first project is a freshly reset one (language code 9).
    startNewDisc();

    sheets = std::make_unique<DiscSheets> (project, *document, *this, packageState, startupCipher, interaction);
    commands = std::make_unique<WorkspaceCommands> (
        *this, undoManager, *document, *sheets, getAudioDeviceManager(), *services.browser, interaction,
        services.makeAboutBox, [this] { return isPlaying(); }, [this] { openDDPFileset(); });

    setWantsKeyboardFocus (true);
}

MainComponent::~MainComponent()
{
    // The history's actions point into the project and at this view: drop them first.
    undoManager.clearUndoHistory();
    storeGridLayout();
    deleteWorkFolder();
}

//==============================================================================
void MainComponent::createHeaderFields()
{
    headerFields = std::make_unique<DiscHeaderFields> (*this, session);
    headerFields->onShownValid = [this] { updateWindowTitle(); };

    totalLengthLabel = std::make_unique<juce::Label> ("totalLengthLabel", CDDuration().toString());
    totalLengthLabel->setComponentID ("totalLengthLabel");
    totalLengthLabel->setEditable (false);
    addAndMakeVisible (*totalLengthLabel);
    totalLengthCaption = attachCaption (*this, *totalLengthLabel, "Total Length");
}

void MainComponent::createFooter()
{
    poweredByLabel = std::make_unique<juce::Label> ("poweredByLabel", "Powered by Tevrano");
    poweredByLabel->setComponentID ("poweredByLabel");
    poweredByLabel->setEditable (false);
    addAndMakeVisible (*poweredByLabel);

    const juce::String infoText ("click here for more information");
    const juce::URL infoPage (webPages::makerInformation);
    infoLink = std::make_unique<juce::HyperlinkButton> (infoText, infoPage);
    infoLink->setComponentID ("infoLink");
    infoLink->setFont (getLookAndFeel().getLabelFont (*poweredByLabel), false, juce::Justification::centredLeft);

    if (infoText.isNotEmpty() && infoPage.toString (false).isNotEmpty())
        addAndMakeVisible (*infoLink);
}

//==============================================================================
void MainComponent::refreshProject()
{
    grid->layoutProject();
    grid->refreshGrid();
}

void MainComponent::loadTimeline() { transportPanel->loadTimeline(); }

void MainComponent::refreshHeaderFields (bool clearFirst) { headerFields->refreshHeaderFields (clearFirst); }

void MainComponent::showTotalLength (CDDuration total)
{
    totalLengthLabel->setText (total.toString(), juce::dontSendNotification);
}

void MainComponent::updateWindowTitle()
{
    // The document is made first of all; a view refreshed while it is being made has no title yet.
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this && document != nullptr)
        window->setName (document->getWindowTitle (applicationName));
}

bool MainComponent::canQuit()
{
    if (project.isEmpty() || workflow->isUploadCompleted())
        return true;

    const auto unsaved = document->hasUnsavedChanges();
    const juce::String uploadWarning =
        "Warning, you have not completed the upload process. Your content has not been uploaded to our servers. "
        "If you wish to finish your upload now click OK and complete Step 3 before exiting the software.";

    const auto choice = interaction.showMessage (
        { MessageIcon::warning, "Warning!",
          unsaved ? uploadWarning + "\r\n\r\nYour project has changes that have not been saved." : uploadWarning,
          unsaved ? juce::StringArray ("OK", "Save and Exit", "Exit") : juce::StringArray ("OK", "Exit") });

    // "OK" keeps the customer here to finish step 3. Closing the box lets go of a saved project
    // but keeps unsaved work, which is never let go without a choice.
    if (! unsaved)
        return choice != 0;

    return choice == 2 || (choice == 1 && document->save());
}

void MainComponent::showReplacedProject (CDItem& scratch)
{
    // A disc from anywhere else ends a DDP master; one read from a fileset brings its own.
    ddpMaster = std::move (openedMaster);

    // The history's actions point at the rows that are about to go.
    undoManager.clearUndoHistory();
    project.swapContent (scratch);
    project.layoutProject();
    workflow->projectReplaced();
    refreshProject();
    refreshHeaderFields (false);
    loadTimeline();
}

void MainComponent::openDDPFileset()
{
    document->replaceProject ([this] (CDItem& scratch) {
        FileChooserRequest request;
        request.title = "Open DDP Fileset";
        request.initialLocation = document->getFolder();
        request.directories = true;
        const auto chosen = interaction.chooseFiles (request);

        if (chosen.isEmpty() || ! DDPMaster (scratch, interaction).open (chosen[0]))
            return false;

        // Its differences are those of the workspace's project, which the scratch one becomes.
        openedMaster = std::make_unique<DDPMaster> (project, interaction, chosen[0]);
        return true;
    });
}

//==============================================================================
void MainComponent::setHeaderEditing (Editing editing) { headerFields->setEditing (editing); }

void MainComponent::showMcnFieldWhenSet() { headerFields->showMcnFieldWhenSet(); }

void MainComponent::pauseBeforeStep() { pausePlaying(); }

} // namespace vantrell
