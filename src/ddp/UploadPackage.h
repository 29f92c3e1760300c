#pragma once

#include "core/UserInteraction.h"
#include "ddp/ControlFileCipher.h"
#include "ddp/PackageWorkspace.h"
#include "project/CDItem.h"

namespace vantrell
{

/**
    Turns the project into the upload package: validation, a fresh private work folder, the DDP
    fileset (control files enciphered with the run's cipher), "Filetype.txt", and a re-read of
    the fileset into the project so that what is shown and played is what will be sent.
    Everything is called on the message thread; only the writing runs on a worker thread
    behind its progress window.
*/
class UploadPackage final
{
public:
    UploadPackage (CDItem& project, UserInteraction& ui, const ControlFileCipher& startupCipher,
                   PackageWorkspace& workspace, PackageState& state);

    /** Builds the package unless one for the current state already exists. Returns false when
        validation, writing or the re-read failed (each has shown its message). */
    bool preparePackage();

    /** Writes the fileset into folder, with CD-Text when the project has any. */
    bool writeFileset (const juce::File& folder);

    /** Empties the project and reads the fileset in folder into it; on failure the project is
        left empty. Refreshes the workspace's views either way. */
    bool reloadFromFileset (const juce::File& folder);

    /** True when some disc-level or track CD-Text is set (row 0, ISRC and MCN do not count). */
    static bool hasCDText (const CDItem& project);

    /** The steps around a fileset in which the window and the command-line tool differ. Each
        shows its own messages when it fails. */
    struct FilesetSteps
    {
        std::function<bool()> validate;
        std::function<juce::File()> createFolder;          ///< the folder to write into; none after a failure
        std::function<bool (const juce::File&)> addBeside; ///< writes what goes beside the fileset; may be empty
        std::function<bool (const juce::File&)> readBack;  ///< reads the written fileset back to verify it
    };

    /** The one road from a project to a fileset: validation, a folder to write into, the fileset
        (with CD-Text when the project has any), what goes beside it, and the re-read that
        verifies it. Stops at the first step that fails and returns false. */
    static bool writeVerifiedFileset (CDItem& project, UserInteraction& ui, const ControlFileCipher* cipher,
                                      const FilesetSteps& steps);

    static constexpr const char* fileTypeFileName = "Filetype.txt";

private:
    static bool writeFileset (CDItem& project, UserInteraction& ui, const juce::File& folder,
                              const ControlFileCipher* cipher);
    bool createWorkFolder();
    bool writeFileType() const;

    CDItem& project;
    UserInteraction& ui;
    const ControlFileCipher& startupCipher;
    PackageWorkspace& workspace;
    PackageState& state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadPackage)
};

} // namespace vantrell
