/*
 * Keeps the file a project belongs to and a JSON snapshot of the project as last saved; a fresh
 * snapshot that differs from it means unsaved changes. Opening, saving and replacing all go
 * through it: replacing asks confirmReplacing first, a reader or the loader fills a scratch CDItem
 * that the workspace swaps in, and only then are the file and snapshot set. Each undo-history
 * change and each change of file calls the workspace's documentChanged. While a package stands,
 * snapshots and saves see the customer's rows through CustomerRowsInPlace.
 */
#include "workspace/ProjectDocument.h"

#include "project/ProjectFile.h"

namespace vantrell
{

namespace
{
// Shown as the name, used in suggested file names and in the unsaved-changes question whenever
// there is no file.
constexpr const char* untitledName = "Untitled";

/** While a package stands, the project holds the rows read back from it; the customer's own
    rows (row 0 and the data session too) wait aside. This puts them in for as long as it lives. */
class CustomerRowsInPlace final
{
public:
    // Swaps only when rows wait aside; with none, both construction and destruction leave the
    // project as it is.
    CustomerRowsInPlace (CDItem& projectToUse, PackageState& stateToUse)
        : project (projectToUse), state (stateToUse), swapped (! state.itemsBeforeChanges.empty())
    {
        swapRows();
    }

    ~CustomerRowsInPlace() { swapRows(); }

private:
    void swapRows()
    {
        if (! swapped)
            return;

        std::swap (project.rows, state.itemsBeforeChanges);
        std::swap (project.firstRow, state.firstRowBeforeChanges);
        std::swap (project.dataRows, state.dataRowsBeforeChanges);
        // Laid out after each swap so the positions match whichever rows are in place.
        project.layoutProject();
    }

    CDItem& project;
    PackageState& state;
    // Fixed at construction: after the first swap itemsBeforeChanges holds the package rows, so
    // testing it again would not tell whether to swap back.
    const bool swapped;

    JUCE_DECLARE_NON_COPYABLE (CustomerRowsInPlace)
};

} // namespace

ProjectDocument::ProjectDocument (CDItem& projectToUse, juce::UndoManager& undoHistory, PackageState& state,
                                  UserInteraction& uiToUse, Workspace& workspaceToUse)
    : project (projectToUse), history (undoHistory), packageState (state), ui (uiToUse), workspace (workspaceToUse)
{
    // The baseline for the empty file, so a document fresh from construction reports no unsaved
    // changes.
    savedState = describeState (file);
    // Every undo or redo step and every new action reaches changeListenerCallback, which refreshes
    // the window title; the destructor removes the listener.
    history.addChangeListener (this);
}

ProjectDocument::~ProjectDocument() { history.removeChangeListener (this); }

//==============================================================================
juce::String ProjectDocument::describeState (const juce::File& target) const
{
    // Row starts and source records are left out of the snapshot, so differences in them alone
    // never count as unsaved changes.
    CustomerRowsInPlace customerRows (project, packageState);
    const projectFile::WriteOptions options { projectFile::RowStarts::omit, target, projectFile::SourceRecords::omit };
    return juce::JSON::toString (projectFile::toJSON (project, options), true);
}

// Serialises the whole project on every call, and getWindowTitle calls it.
bool ProjectDocument::hasUnsavedChanges() const { return describeState (file) != savedState; }

juce::String ProjectDocument::getName() const
{
    return file == juce::File() ? juce::String (untitledName) : file.getFileNameWithoutExtension();
}

juce::String ProjectDocument::getWindowTitle (const juce::String& applicationName) const
{
    const auto changed = hasUnsavedChanges();

    // For example, file "Mix.json" with changes gives "Mix * - " followed by the application name.
    if (file == juce::File() && ! changed)
        return applicationName;

    return getName() + (changed ? " *" : "") + " - " + applicationName;
}

void ProjectDocument::startNewDisc()
{
    // Cleared before the snapshot so that the new disc counts as saved under no file.
    file = juce::File();
    savedState = describeState (file);
    workspace.documentChanged();
}

void ProjectDocument::changeListenerCallback (juce::ChangeBroadcaster*) { workspace.documentChanged(); }

//==============================================================================
bool ProjectDocument::save() { return file == juce::File() ? saveAs() : saveTo (file); }

bool ProjectDocument::saveAs()
{
    FileChooserRequest request;
    request.title = "Save Project As";
    request.initialLocation = suggestFile ("json");
    request.patterns = projectFilePatterns;

    // An empty File means the chooser was cancelled: nothing is written and false is returned.
    const auto chosen = chooseFileToSave (ui, request, "json");
    return chosen != juce::File() && saveTo (chosen);
}

juce::File ProjectDocument::getFolder() const
{
    return file != juce::File() ? file.getParentDirectory()
                                : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File ProjectDocument::suggestFile (const juce::String& extension) const
{
    // The file's own name first, then the disc title with slashes replaced, as "A/B" becomes
    // "A-B", then the untitled name.
    const auto name = file != juce::File()             ? file.getFileNameWithoutExtension()
                      : project.discTitle.isNotEmpty() ? project.discTitle.replaceCharacters ("/\\", "--")
                                                       : juce::String (untitledName);
    return getFolder().getChildFile (name + "." + extension);
}

bool ProjectDocument::saveTo (const juce::File& target)
{
    juce::String error;

    {
        // Scoped so the customer's rows are swapped back before describeState below swaps them in
        // again.
        CustomerRowsInPlace customerRows (project, packageState);

        if (! projectFile::save (project, target, error))
        {
            // On failure the file and the snapshot stay as they were.
            showError (ui, error);
            return false;
        }
    }

    file = target;
    savedState = describeState (file);
    workspace.documentChanged();
    return true;
}

//==============================================================================
bool ProjectDocument::confirmReplacing()
{
    if (! hasUnsavedChanges())
        return true;

    const auto name = file == juce::File() ? juce::String (untitledName) : file.getFileName();
    const auto choice =
        ui.showMessage ({ MessageIcon::question,
                          "Unsaved Changes",
                          "The project \"" + name + "\" has changes that have not been saved. Save them first?",
                          { "Save", "Don't Save", "Cancel" } });

    // "Save" replaces only when the save succeeds; "Don't Save" replaces; any other choice keeps
    // the project.
    return choice == 0 ? save() : choice == 1;
}

bool ProjectDocument::replaceProject (const DiscReader& reader)
{
    if (! confirmReplacing())
        return false;

    // A reader that fails leaves the workspace's project untouched, since only the scratch disc
    // was filled.
    CDItem scratch;
    scratch.reset();

    if (! reader (scratch))
        return false;

    workspace.showReplacedProject (scratch);

    // A disc taken from elsewhere is the customer's only once it is saved as a project.
    file = juce::File();
    // With the file cleared, the next save() goes through saveAs and asks for a location.
    savedState = {};
    workspace.documentChanged();
    return true;
}

void ProjectDocument::open()
{
    if (! confirmReplacing())
        return;

    FileChooserRequest request;
    request.title = "Open Project";
    request.initialLocation = getFolder();
    request.patterns = projectFilePatterns;

    if (const auto chosen = ui.chooseFiles (request); ! chosen.isEmpty())
        openFile (chosen[0]);
}

bool ProjectDocument::openFile (const juce::File& projectFile)
{
    projectFile::LoadOptions options;
    options.sources = projectFile::SourceCheck::everyRow;

    // Each pass loads into a fresh scratch disc; a result that is neither loaded nor failed asks
    // for the moved audio folder and retries with it, until the load ends or the customer cancels.
    for (;;)
    {
        CDItem scratch;
        juce::String error;
        const auto result = projectFile::load (projectFile, scratch, error, options);

        if (result == projectFile::LoadResult::loaded)
        {
            // The snapshot is taken after the swap, so it describes the loaded project rather than
            // the one it replaced.
            workspace.showReplacedProject (scratch);
            file = projectFile;

            // Audio found in another folder is worth a save: the file still names the old one.
            savedState = options.movedAudioFolder == juce::File() ? describeState (file) : juce::String();
            workspace.documentChanged();
            return true;
        }

        if (result == projectFile::LoadResult::failed)
        {
            showError (ui, error);
            return false;
        }

        options.movedAudioFolder = chooseFolderOfMovedAudio (error, projectFile.getParentDirectory());

        if (options.movedAudioFolder == juce::File())
            return false;
    }
}

juce::File ProjectDocument::chooseFolderOfMovedAudio (const juce::String& problems, const juce::File& startFolder)
{
    const auto choice = ui.showMessage ({ MessageIcon::warning,
                                          "Audio Files Missing",
                                          problems
                                              + "\n\nIf you have moved the audio files, choose the folder that "
                                                "holds them now. The project is not opened without them.",
                                          { "Locate Folder...", "Cancel" } });

    // Anything but "Locate Folder..." gives an empty File, which makes openFile return false.
    if (choice != 0)
        return {};

    FileChooserRequest request;
    request.title = "Choose the folder that holds the audio files";
    request.initialLocation = startFolder;
    request.directories = true;

    const auto chosen = ui.chooseFiles (request);
    return chosen.isEmpty() ? juce::File() : chosen[0];
}

} // namespace vantrell
