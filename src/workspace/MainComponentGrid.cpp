#include "workspace/MainComponent.h"

#include "app/StoredSettings.h"
#include "import/AudioFileImport.h"
#include "project/ProjectValidation.h"

namespace vantrell
{

void MainComponent::createGrid()
{
    grid = std::make_unique<CustomGridModel> (*this, project);
    addAndMakeVisible (*grid);

    const auto layout = StoredSettings::getInstance()->getProperties().getValue ("defaulttablelayout");

    if (layout.isNotEmpty())
        grid->restoreTableLayout (layout);
}

void MainComponent::storeGridLayout()
{
    StoredSettings::getInstance()->getProperties().setValue ("defaulttablelayout", grid->getTableLayout());
}

bool MainComponent::loadFiles() { return vantrell::loadFiles (session, grid->getSelectedRow(), getImportOptions()); }

bool MainComponent::validateProject()
{
    ValidationOptions options;
    options.showMcnCheckDigit = [this] { mcnEditor->setHighlightedRegion ({ 12, 13 }); };
    return vantrell::validateProject (project, interaction, options);
}

int MainComponent::readIntSetting (const juce::String& key, int defaultValue) const
{
    return StoredSettings::getInstance()->getProperties().getIntValue (key, defaultValue);
}

bool MainComponent::isPlaying() const
{
    // The grid asks while it is built, before the transport exists.
    return transportPanel != nullptr && transportPanel->isPlaying();
}

bool MainComponent::isPositionOutsideSelectedRow (int row) const
{
    return transportPanel->isPositionOutsideSelectedRow (row);
}

void MainComponent::seekTo (double seconds) { transportPanel->seekTo (seconds); }

void MainComponent::filesAdded() {}

} // namespace vantrell
