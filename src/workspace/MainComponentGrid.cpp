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

    // What a fileset written from a DDP master will not reproduce of the original is the
    // customer's call.
    return vantrell::validateProject (project, interaction, options)
           && (ddpMaster == nullptr || ddpMaster->confirmDifferences());
}

int MainComponent::readIntSetting (SettingID id) const { return StoredSettings::getInstance()->getInt (id); }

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

void MainComponent::filesAdded() { workflow->filesDropped(); }

} // namespace vantrell
