#include "workspace/MainComponent.h"

#include "import/AudioFileImport.h"
#include "project/ProjectValidation.h"
#include "settings/StoredSettings.h"

namespace vantrell
{

void MainComponent::createGrid()
{
    grid = std::make_unique<CustomGridModel> (*this, project);
    addAndMakeVisible (*grid);

    const auto layout = StoredSettings::getInstance()->getString (SettingID::defaultTableLayout);

    if (layout.isNotEmpty())
        grid->restoreTableLayout (layout);
}

void MainComponent::storeGridLayout()
{
    StoredSettings::getInstance()->set (SettingID::defaultTableLayout, grid->getTableLayout());
}

bool MainComponent::loadFiles() { return vantrell::loadFiles (session, grid->getSelectedRow(), getImportOptions()); }

bool MainComponent::validateProject()
{
    ValidationOptions options;
    options.showMcnCheckDigit = [this] { headerFields->selectMcnCheckDigit(); };
    return vantrell::validateProject (project, interaction, options);
}

int MainComponent::readIntSetting (SettingID id) const { return StoredSettings::getInstance()->getInt (id); }

bool MainComponent::isPlaying() const
{
    // The transport arrives with the playback chain; until then nothing plays.
    return false;
}

bool MainComponent::isPositionOutsideSelectedRow (int) const { return false; }

void MainComponent::seekTo (double) {}

void MainComponent::filesAdded() {}

} // namespace vantrell
