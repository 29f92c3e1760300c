#pragma once

#include "core/UserInteraction.h"
#include "ddp/ControlFileCipher.h"
#include "ddp/PackageWorkspace.h"
#include "sheet/PQSheet.h"
#include "workspace/ProjectDocument.h"

namespace vantrell
{

/**
    The disc as sheets that other tools and the plant read: a cue sheet read in place of the
    project, the project written as a cue sheet over its raw image, and the PQ sheet of the
    fileset the plant receives. Both exports go the upload package's way (validation, the DDP
    writer, a re-read of what was written), so they describe exactly what would be sent.
    Message thread only; the writing runs behind progress windows that can be cancelled.
*/
class DiscSheets final
{
public:
    DiscSheets (CDItem& project, ProjectDocument& document, PackageWorkspace& workspace,
                const PackageState& packageState, const ControlFileCipher& startupCipher, UserInteraction& ui);

    /** Asks for a cue sheet and reads it in place of the project (offering to save unsaved
        changes first); a sheet that can't be read leaves the project as it was. */
    void importCueSheet();

    /** Asks where to save a cue sheet and writes it with the disc's raw image beside it, named
        after it with the extension "bin"; of an Enhanced CD, only the audio session, once the
        customer agreed. A cancelled or failed export leaves neither file. */
    void exportCueSheet();

    /** Asks where to save the PQ sheet and draws it from the fileset of the package that stands,
        or else from one written for it, as the package would be, into a private temporary folder
        that is deleted afterwards. */
    void exportPQSheet();

private:
    class TemporaryFileset;

    juce::File chooseSaveTarget (const juce::String& title, const juce::String& extension);
    bool writeFileset (const juce::File& parent, TemporaryFileset& fileset);
    void drawPQSheet (CDItem& disc, const pqSheet::Fileset& fileset, const juce::File& pdfFile);

    CDItem& project;
    ProjectDocument& document;
    PackageWorkspace& workspace;
    const PackageState& packageState;
    const ControlFileCipher& startupCipher;
    UserInteraction& ui;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiscSheets)
};

} // namespace vantrell
