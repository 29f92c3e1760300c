#include "workspace/MainComponent.h"

namespace vantrell
{

bool MainComponent::preparePackage() { return uploadPackage.preparePackage(); }

bool MainComponent::writeFileset (const juce::File& folder) { return uploadPackage.writeFileset (folder); }

bool MainComponent::reloadFromFileset (const juce::File& folder) { return uploadPackage.reloadFromFileset (folder); }

void MainComponent::resetProject()
{
    project.reset();
    grid->refreshGrid();
    showTotalLength (CDDuration());
    refreshHeaderFields (true);

    // The history's actions point at rows that are gone now.
    undoManager.clearUndoHistory();
    workflow->clearUploadCompleted();
}

void MainComponent::startNewDisc()
{
    ddpMaster = nullptr;
    resetProject();
    document->startNewDisc();
}

void MainComponent::showReloadedProject()
{
    // The package's layout pass has run on the project itself; the grid's one also shows the
    // total length of what was read back.
    refreshProject();
    updateWindowTitle();
    refreshHeaderFields (false);
    loadTimeline();
}

void MainComponent::disableStartButton() { workflow->disableStartButton(); }

void MainComponent::deleteWorkFolder()
{
    // The package holds the customer's audio: it must not outlive the workspace.
    if (packageState.workFolder != juce::File() && packageState.workFolder.isDirectory())
        packageState.workFolder.deleteRecursively();
}

} // namespace vantrell
