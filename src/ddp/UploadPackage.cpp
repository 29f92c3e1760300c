#include "ddp/UploadPackage.h"

#include "core/PrivateTempFolder.h"
#include "ddp/DDPReader.h"
#include "ddp/DDPWriter.h"
#include "project/RowListCopy.h"

namespace vantrell
{

UploadPackage::UploadPackage (CDItem& projectToUse, UserInteraction& uiToUse, const ControlFileCipher& cipher,
                              PackageWorkspace& workspaceToUse, PackageState& stateToUse)
    : project (projectToUse), ui (uiToUse), startupCipher (cipher), workspace (workspaceToUse), state (stateToUse)
{
}

bool UploadPackage::hasCDText (const CDItem& p)
{
    for (auto* text : { &p.discTitle, &p.discPerformer, &p.discSongwriter, &p.discComposer, &p.discArranger,
                        &p.discMessage, &p.discIdentification })
        if (text->isNotEmpty())
            return true;

    if (p.genreCode > 0)
        return true;

    for (auto& row : p.rows)
        for (auto* text :
             { &row->title, &row->performer, &row->songwriter, &row->composer, &row->arranger, &row->message })
            if (text->isNotEmpty())
                return true;

    return false;
}

bool UploadPackage::writeFileset (const juce::File& folder)
{
    return DDPWriter (project, ui).writeDDP (folder, hasCDText (project), &startupCipher);
}

bool UploadPackage::reloadFromFileset (const juce::File& folder)
{
    workspace.resetProject();
    const auto ok = DDPReader (project, ui).readDDP (&startupCipher, folder);

    if (! ok)
        project.reset();

    project.layoutProject();
    workspace.showReloadedProject();
    return ok;
}

bool UploadPackage::createWorkFolder()
{
    juce::String error;
    const auto parent = privateTempFolder (error);
    const auto folder = parent == juce::File() ? juce::File() : createFreshPrivateFolder (parent, {}, error);

    if (folder == juce::File())
    {
        showError (ui, error);
        return false;
    }

    state.workFolder = folder;
    return true;
}

bool UploadPackage::writeFileType() const
{
    const auto file = state.workFolder.getChildFile (fileTypeFileName);
    const juce::String line =
        juce::String ("Mastertype: ") + (state.masterType == MasterType::audioCD ? "Audio CD" : "Individual Files");

    if (file.replaceWithData (line.toRawUTF8(), line.getNumBytesAsUTF8()))
        return true;

    showError (ui, "Error creating file " + file.getFullPathName() + ".");
    return false;
}

bool UploadPackage::preparePackage()
{
    if (state.editingLocked)
        return true;

    if (! workspace.validateProject())
        return false;

    // The customer's rows are kept as they are; the package works on copies.
    state.itemsBeforeChanges = copyRowsOnWrite (project.rows);

    const auto previousFolder = state.workFolder;

    if (! createWorkFolder())
        return false;

    if (! writeFileset (state.workFolder))
        return false;

    if (! writeFileType())
        return false;

    if (! reloadFromFileset (state.workFolder))
        return false;

    if (previousFolder != juce::File() && previousFolder.isDirectory())
        previousFolder.deleteRecursively();

    workspace.disableStartButton();
    return true;
}

} // namespace vantrell
