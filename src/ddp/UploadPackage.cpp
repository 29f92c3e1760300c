/*
 * Prepares the upload package. preparePackage fills FilesetSteps that validate through the
 * workspace, save the customer's rows into the shared PackageState, create a fresh private work
 * folder, write Filetype.txt beside the fileset and reload the fileset into the project.
 * writeVerifiedFileset runs validation, folder, DDP writing, the beside step and the read-back in
 * that order and stops at the first failure. The previous work folder is deleted, and the start
 * button disabled, only after the whole chain has succeeded.
 */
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
    // Any non-empty disc-level text counts as CD-Text, and so does a positive genre code; the MCN
    // is not looked at.
    for (auto* text : { &p.discTitle, &p.discPerformer, &p.discSongwriter, &p.discComposer, &p.discArranger,
                        &p.discMessage, &p.discIdentification })
        if (text->isNotEmpty())
            return true;

    if (p.genreCode > 0)
        return true;

    // Track text is searched in p.rows only; dataRows are not checked, and ISRCs are ignored.
    for (auto& row : p.rows)
        for (auto* text :
             { &row->title, &row->performer, &row->songwriter, &row->composer, &row->arranger, &row->message })
            if (text->isNotEmpty())
                return true;

    return false;
}

bool UploadPackage::writeFileset (CDItem& p, UserInteraction& u, const juce::File& folder,
                                  const ControlFileCipher* cipher)
{
    return DDPWriter (p, u).writeDDP (folder, hasCDText (p), cipher);
}

bool UploadPackage::writeFileset (const juce::File& folder)
{
    return writeFileset (project, ui, folder, &startupCipher);
}

bool UploadPackage::writeVerifiedFileset (CDItem& p, UserInteraction& u, const ControlFileCipher* cipher,
                                          const FilesetSteps& steps)
{
    // The chain relies on short-circuit evaluation: an empty File from createFolder counts as a
    // failure, and no later step runs after a failed one.
    if (! steps.validate())
        return false;

    const auto folder = steps.createFolder();

    return folder != juce::File() && writeFileset (p, u, folder, cipher)
           && (steps.addBeside == nullptr || steps.addBeside (folder)) && steps.readBack (folder);
}

bool UploadPackage::reloadFromFileset (const juce::File& folder)
{
    // The reset comes first so that nothing of the old project survives into the reloaded one.
    // After a failed read the project is reset, yet layoutProject and showReloadedProject still
    // run, so the views show the empty project.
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
    // createFreshPrivateFolder runs only when privateTempFolder returned a folder; either failure
    // ends in an empty File and the error text is shown.
    const auto folder = parent == juce::File() ? juce::File() : createFreshPrivateFolder (parent, {}, error);

    if (folder == juce::File())
    {
        showError (ui, error);
        return false;
    }

    // workFolder changes only on success; preparePackage has already saved the old value so it can
    // delete that folder later.
    state.workFolder = folder;
    return true;
}

bool UploadPackage::writeFileType() const
{
    const auto file = state.workFolder.getChildFile (fileTypeFileName);
    // For example, audioCD gives "Mastertype: Audio CD" and any other type gives "Mastertype:
    // Individual Files"; no line break is written.
    const juce::String line =
        juce::String ("Mastertype: ") + (state.masterType == MasterType::audioCD ? "Audio CD" : "Individual Files");

    if (file.replaceWithData (line.toRawUTF8(), line.getNumBytesAsUTF8()))
        return true;

    showError (ui, "Error creating file " + file.getFullPathName() + ".");
    return false;
}

bool UploadPackage::preparePackage()
{
    // Locked editing means a package already stands for the current state, so it counts as success
    // without being rebuilt.
    if (state.editingLocked)
        return true;

    // This is saved before createFolder overwrites state.workFolder. A failed run leaves the old
    // package in place.
    const auto previousFolder = state.workFolder;
    FilesetSteps steps;
    steps.validate = [this] { return workspace.validateProject(); };
    steps.createFolder = [this] {
        // The customer's rows are kept as they are; the package works on copies.
        state.itemsBeforeChanges = copyRowsOnWrite (project.rows);
        // Row 0 is kept as the same pointer, while both row lists are copied.
        state.firstRowBeforeChanges = project.firstRow;
        state.dataRowsBeforeChanges = copyRowsOnWrite (project.dataRows);
        return createWorkFolder() ? state.workFolder : juce::File();
    };
    steps.addBeside = [this] (const juce::File&) { return writeFileType(); };
    steps.readBack = [this] (const juce::File& folder) { return reloadFromFileset (folder); };

    if (! writeVerifiedFileset (project, ui, &startupCipher, steps))
        return false;

    // The check also covers the first run, when workFolder was still File().
    if (previousFolder != juce::File() && previousFolder.isDirectory())
        previousFolder.deleteRecursively();

    workspace.disableStartButton();
    return true;
}

} // namespace vantrell
