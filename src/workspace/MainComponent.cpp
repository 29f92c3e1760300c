#include "workspace/MainComponent.h"

#include "core/AppInfo.h"
#include "settings/WebPages.h"
#include "workspace/AttachedCaption.h"

namespace vantrell
{

namespace
{
constexpr juce::uint32 stepButtonGreen = 0xff00863e;

std::unique_ptr<juce::TextButton> makeStepButton (const juce::String& id, const juce::String& text)
{
    auto button = std::make_unique<juce::TextButton> (text, text);
    button->setComponentID (id);
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (stepButtonGreen));
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (stepButtonGreen));
    return button;
}
} // namespace

MainComponent::MainComponent (UserInteraction& ui) : interaction (ui)
{
    createHeaderFields();
    createFooter();
    createStepButtons();
    askForMasterType();
    createGrid();

    applicationName = appName;
    updateWindowTitle();

    // The customer's first project is a freshly reset one (language code 9).
    resetProject();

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

void MainComponent::createStepButtons()
{
    startButton = makeStepButton ("startButton", "Load Files");
    burnButton = makeStepButton ("burnButton", "Burn Test CD");
    uploadButton = makeStepButton ("uploadButton", "Upload");

    for (auto* button : { startButton.get(), burnButton.get(), uploadButton.get() })
        addAndMakeVisible (*button);

    startCaption = attachCaption (*this, *startButton, "Step 1");
    burnCaption = attachCaption (*this, *burnButton, "Step 2");
    uploadCaption = attachCaption (*this, *uploadButton, "Step 3");

    burnButton->setEnabled (false);
    uploadButton->setEnabled (false);

    optionalLabel = std::make_unique<juce::Label> ("optionalLabel", "* optional");
    optionalLabel->setComponentID ("optionalLabel");
    optionalLabel->setEditable (false);
    addAndMakeVisible (*optionalLabel);
}

void MainComponent::askForMasterType()
{
    const auto choice =
        interaction.showMessage ({ MessageIcon::question,
                                   "Master Type",
                                   "Please specify what type of master you want to use as a source.",
                                   { "Audio CD (Physical Disc)", "Individual Files (WAV, AIFF, FLAC)" } });

    // Closing the box without a choice counts as individual files.
    packageState.masterType = choice == 0 ? MasterType::audioCD : MasterType::individualFiles;

    const auto startText = packageState.masterType == MasterType::audioCD ? "Copy CD" : "Load Files";
    startButton->setButtonText (startText);
    startButton->setTooltip (startText);
}

//==============================================================================
void MainComponent::refreshProject()
{
    grid->layoutProject();
    grid->refreshGrid();
}

void MainComponent::loadTimeline()
{
    // Nothing plays yet: the timeline is built by the playback chain.
}

void MainComponent::refreshHeaderFields (bool clearFirst) { headerFields->refreshHeaderFields (clearFirst); }

void MainComponent::showTotalLength (CDDuration total)
{
    totalLengthLabel->setText (total.toString(), juce::dontSendNotification);
}

void MainComponent::updateWindowTitle()
{
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->setName (applicationName);
}

bool MainComponent::canQuit()
{
    if (project.isEmpty() || uploadCompleted)
        return true;

    const auto choice = interaction.showMessage (
        { MessageIcon::warning,
          "Warning!",
          "Warning, you have not completed the upload process. Your content has not been uploaded to our servers. "
          "If you wish to finish your upload now click OK and complete Step 3 before exiting the software.",
          { "OK", "Exit" } });

    // "OK" keeps the customer here to finish step 3; "Exit" or closing the box lets go.
    return choice != 0;
}

} // namespace vantrell
