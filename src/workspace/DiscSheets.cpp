#include "workspace/DiscSheets.h"

#include "core/PrivateTempFolder.h"
#include "ddp/DDPReader.h"
#include "ddp/UploadPackage.h"
#include "import/CueSheet.h"
#include "sheet/PQSheet.h"

namespace vantrell
{

/** A fileset written for an export and the disc read back from it; the folder goes with it,
    however the export ended. */
class DiscSheets::TemporaryFileset final
{
public:
    TemporaryFileset() { disc.reset(); }

    ~TemporaryFileset()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    juce::File folder;
    CDItem disc;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFileset)
};

DiscSheets::DiscSheets (CDItem& projectToUse, ProjectDocument& documentToUse, PackageWorkspace& workspaceToUse,
                        const PackageState& state, const ControlFileCipher& cipher, UserInteraction& uiToUse)
    : project (projectToUse), document (documentToUse), workspace (workspaceToUse), packageState (state),
      startupCipher (cipher), ui (uiToUse)
{
}

//==============================================================================
void DiscSheets::importCueSheet()
{
    FileChooserRequest request;
    request.title = "Import Cue Sheet";
    request.initialLocation = document.getFolder();
    request.patterns = "*.cue";

    if (const auto chosen = ui.chooseFiles (request); ! chosen.isEmpty())
        document.replaceProject (
            [this, cueFile = chosen[0]] (CDItem& scratch) { return cueSheet::load (cueFile, scratch, ui); });
}

void DiscSheets::exportCueSheet()
{
    const auto cueFile = chooseSaveTarget ("Export Cue Sheet", "cue");

    if (cueFile == juce::File())
        return;

    // Tools that read cue sheets take the data session of an Enhanced CD from a second file or
    // track mode this sheet over one audio image does not have.
    if (! project.dataRows.empty()
        && ! askYesNo (ui, "The cue sheet can hold the audio session only; the disc's data session is left out. "
                           "Export the audio session?"))
        return;

    const auto imageFile = cueFile.withFileExtension ("bin");

    if (imageFile.exists()
        && ! askYesNo (ui, "The folder already holds a file " + imageFile.getFileName()
                               + ". Replace it with the disc's image?"))
        return;

    // Written beside the cue sheet, so that the image becomes the cue sheet's by a rename rather
    // than a second copy of the whole disc. The fileset never leaves here: plain control files.
    TemporaryFileset fileset;

    if (! writeFileset (cueFile.getParentDirectory(), fileset))
        return;

    // The audio rows read back all point into the one audio image.
    juce::File image;

    for (int i = 0; i < fileset.disc.rowCount() && image == juce::File(); ++i)
        if (const auto& row = *fileset.disc.getRow (i); ! row.isPause())
            image = row.getSourceFile();

    if (! image.moveFileTo (imageFile))
    {
        showError (ui, "Could not write " + imageFile.getFullPathName() + ".");
        return;
    }

    if (! cueFile.replaceWithText (cueSheet::write (fileset.disc, imageFile.getFileName()), false, false, nullptr))
    {
        imageFile.deleteFile();
        showError (ui, "Could not write " + cueFile.getFullPathName() + ".");
    }
}

void DiscSheets::exportPQSheet()
{
    const auto pdfFile = chooseSaveTarget ("Export PQ Sheet", "pdf");

    if (pdfFile == juce::File())
        return;

    // The package that stands is what the plant receives; the project shows it as read back.
    if (packageState.editingLocked && packageState.workFolder.isDirectory())
    {
        drawPQSheet (project, { packageState.workFolder, document.getName(), &startupCipher }, pdfFile);
        return;
    }

    juce::String error;
    const auto parent = privateTempFolder (error);

    if (parent == juce::File())
    {
        showError (ui, error);
        return;
    }

    // Written as the package would be, its control files plain as they are delivered: the writer
    // is deterministic, so the sheet's checksums are those of the package built from the same disc.
    TemporaryFileset fileset;

    if (writeFileset (parent, fileset))
        drawPQSheet (fileset.disc, { fileset.folder, document.getName() }, pdfFile);
}

//==============================================================================
juce::File DiscSheets::chooseSaveTarget (const juce::String& title, const juce::String& extension)
{
    FileChooserRequest request;
    request.title = title;
    request.initialLocation = document.suggestFile (extension);
    request.patterns = "*." + extension;
    return chooseFileToSave (ui, request, extension);
}

bool DiscSheets::writeFileset (const juce::File& parent, TemporaryFileset& fileset)
{
    UploadPackage::FilesetSteps steps;
    steps.validate = [this] { return workspace.validateProject(); };
    steps.createFolder = [&] {
        juce::String error;
        fileset.folder = createFreshPrivateFolder (parent, ".vantrell-", error);

        if (fileset.folder == juce::File())
            showError (ui, error);

        return fileset.folder;
    };
    steps.readBack = [&] (const juce::File& folder) {
        if (! DDPReader (fileset.disc, ui).readDDP (nullptr, folder))
            return false;

        fileset.disc.layoutProject();
        return true;
    };

    return UploadPackage::writeVerifiedFileset (project, ui, nullptr, steps);
}

void DiscSheets::drawPQSheet (CDItem& disc, const pqSheet::Fileset& fileset, const juce::File& pdfFile)
{
    // The sheet reaches its place only once it is whole and wanted; a cancel drops it.
    const juce::TemporaryFile drawn (pdfFile);
    juce::String error;
    auto written = false;

    // Hashing the image takes a few seconds that can't be broken off; the window waits for them.
    const auto finished =
        ui.runJob ({ "Please wait...", "Writing the PQ sheet...", true, 60000 }, [&] (JobProgress& progress) {
            progress.setProgress (-1.0);
            written = pqSheet::write (disc, fileset, drawn.getFile(), error) && ! progress.shouldStop();
        });

    if (! finished)
        return;

    if (! written || ! drawn.overwriteTargetFileWithTemporary())
        showError (ui, written ? "Could not write " + pdfFile.getFullPathName() + "." : error);
}

} // namespace vantrell
