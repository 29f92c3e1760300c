#pragma once

#include "core/UserInteraction.h"
#include "ddp/PackageWorkspace.h"
#include "project/CDItem.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vantrell
{

/**
    The customer's disc as a project file: which file it was last opened from or saved to,
    whether it has changed since, and the File menu's operations on it. The window title and the
    quit warning ask here; a disc read from any file (project, DDP fileset, cue sheet) comes in
    through replaceProject(), which reads it beside the current one so that a file that can't be
    read loses nothing.

    "Changed" compares what a save would write now with what the last save or open wrote, so
    undoing back to the saved state counts as unchanged. While a package stands, the project
    shows the rows read back from the package; a save then writes the customer's own rows, which
    the package keeps aside. Message thread only.
*/
class ProjectDocument final : private juce::ChangeListener
{
public:
    /** What the document needs of the workspace that shows the disc. */
    class Workspace
    {
    public:
        virtual ~Workspace() = default;

        /** Puts the disc read into scratch in place of the project (scratch gets the old one)
            and shows it: grid, header fields, timeline, a fresh undo history, the workflow
            ready for Steps 2 and 3. */
        virtual void showReplacedProject (CDItem& scratch) = 0;

        /** The title or the unsaved-changes mark may have changed. */
        virtual void documentChanged() = 0;
    };

    /** Reads a disc into the (reset) scratch project; false after telling the user why not. */
    using DiscReader = std::function<bool (CDItem& scratch)>;

    ProjectDocument (CDItem& project, juce::UndoManager& history, PackageState& packageState, UserInteraction& ui,
                     Workspace& workspace);
    ~ProjectDocument() override;

    /** The project file; File() while the disc has never been saved or opened from one. */
    const juce::File& getFile() const noexcept { return file; }

    /** The project file's name without its extension, or "Untitled". */
    juce::String getName() const;

    /** Where files of the disc are looked for first: the project file's folder, or the documents
        folder while the disc has no project file. */
    juce::File getFolder() const;

    /** Where a file made from the disc is proposed: in getFolder(), named after the project file,
        or else after the album title or "Untitled". */
    juce::File suggestFile (const juce::String& extension) const;

    /** True when a save would write something other than the file holds (or, for a disc never
        saved, when it has any rows or disc data). */
    bool hasUnsavedChanges() const;

    /** "name - application", with " *" after the name while there are unsaved changes; just the
        application's name for an untouched new disc. */
    juce::String getWindowTitle (const juce::String& applicationName) const;

    /** Asks for a project file and opens it, offering to save unsaved changes first and to locate
        moved audio files. */
    void open();

    /** Saves to the project's file, or asks for one like saveAs(); true once saved. */
    bool save();

    /** Asks for a file and saves the project there; true once saved. */
    bool saveAs();

    /** Before the disc is replaced: offers to save unsaved changes. True when the customer saved,
        chose not to, or there was nothing to save; false when they cancelled. */
    bool confirmReplacing();

    /** confirmReplacing(), then reads a disc with reader and puts it in place. The document then
        has no file and counts as changed until saved. True when the disc was replaced. */
    bool replaceProject (const DiscReader& reader);

    /** The new, empty disc of a reset workspace: no file, nothing to save. */
    void startNewDisc();

    /** The text of a file chooser's patterns for project files. */
    static constexpr const char* projectFilePatterns = "*.json";

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    juce::String describeState (const juce::File& target) const;
    bool saveTo (const juce::File& target);
    bool openFile (const juce::File& projectFile);
    juce::File chooseFolderOfMovedAudio (const juce::String& problems, const juce::File& startFolder);

    CDItem& project;
    juce::UndoManager& history;
    PackageState& packageState; ///< its customer rows are swapped in for a moment to describe them
    UserInteraction& ui;
    Workspace& workspace;

    juce::File file;
    juce::String savedState; ///< describeState() of the disc as the file holds it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectDocument)
};

} // namespace vantrell
