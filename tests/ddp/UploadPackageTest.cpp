/*
 * Drives UploadPackage through a test workspace whose validation is the real one and whose other
 * calls only count what they were asked to do. Each test builds a Workspace, fills its project
 * with rows and calls prepare. It then checks the private work folder left in the package state,
 * the files written there, the dialogs the scripted interaction saw, and how the project was
 * replaced by the written image. Every folder prepare reports is collected so the fixture deletes
 * it afterwards. The last test calls hasCDText directly on projects built by hand.
 */
#include "core/PrivateTempFolder.h"
#include "ddp/UploadPackage.h"
#include "project/ProjectValidation.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** The workspace's side of the preparation, with the real validation. */
class FakeWorkspace final : public PackageWorkspace
{
public:
    // Holds references only, so the project and interaction must outlive it; Workspace ensures
    // this by declaring them first.
    FakeWorkspace (CDItem& p, UserInteraction& u) : project (p), ui (u) {}

    // Because this is the real validation, an empty project fails here with the same error box the
    // application shows.
    bool validateProject() override { return vantrell::validateProject (project, ui); }
    void resetProject() override
    {
        // Clears the project as the workspace does and counts the call, so tests can tell whether
        // a package was written anew.
        project.reset();
        ++resets;
    }
    void showReloadedProject() override { ++reloadsShown; }
    void disableStartButton() override { startButtonEnabled = false; }

    // Read by the tests after prepare; the start button begins enabled so a test can see
    // preparation turn it off.
    int resets = 0, reloadsShown = 0;
    bool startButtonEnabled = true;

private:
    CDItem& project;
    UserInteraction& ui;
};

// Members are built in declaration order, so project, ui, cipher, workspace and state must stay
// above package, which keeps references to all of them.
struct Workspace
{
    Workspace() { project.reset(); }

    // Deletes every work folder a prepare call reported, including those left by failed calls,
    // since they sit in the private temp folder rather than in the test's TemporaryFolder.
    ~Workspace()
    {
        for (auto& folder : foldersMade)
            folder.deleteRecursively();
    }

    bool prepare()
    {
        const auto result = package.preparePackage();

        // Records the folder even when preparation failed, so partly written folders are removed
        // too; a locked package reports the same folder again and is kept only once.
        if (state.workFolder != juce::File())
            foldersMade.addIfNotAlreadyThere (state.workFolder);

        return result;
    }

    CDItem project;
    ScriptedInteraction ui;
    ControlFileCipher cipher;
    FakeWorkspace workspace { project, ui };
    PackageState state;
    UploadPackage package { project, ui, cipher, workspace, state };
    juce::Array<juce::File> foldersMade;
};
} // namespace

TEST (UploadPackage, WritesTheFilesetAndFileTypeIntoAFreshPrivateFolderAndShowsWhatWasRead)
{
    TemporaryFolder tmp;
    Workspace w;
    // 588 samples make one CD frame, so the tone is 400 frames; the image row checked below is 410
    // frames, the 400 plus the 10 passed here.
    w.project.rows = { fileRow (1, 1, makeCDTone (tmp / "a.wav", 588 * 400), 400, 0, 10) };
    w.project.layoutProject();
    const auto customerRow = w.project.rows[0];

    ASSERT_TRUE (w.prepare());
    // A successful preparation shows no dialog; if one appears, the transcript is printed.
    EXPECT_TRUE (w.ui.boxes.empty()) << w.ui.transcript().joinIntoString ("\n");

    juce::String error;
    const auto folder = w.state.workFolder;
    EXPECT_EQ (folder.getParentDirectory(), privateTempFolder (error));
    struct stat info
    {
    };
    ASSERT_EQ (stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // Only the owner may read, write or enter the work folder.
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    EXPECT_EQ (fileNames (folder),
               juce::StringArray ({ "DDPID", "DDPMS", "Filetype.txt", "IMAGE.DAT", "MD5-Checksum.md5", "PQDESCR" }));
    EXPECT_EQ (fileBytes (folder / "Filetype.txt"), "Mastertype: Individual Files");
    EXPECT_NE (fileBytes (folder / "DDPID").substr (0, 4), "DDP ") << "the control files are stored enciphered";

    // The customer's rows are kept aside; the project now plays the image.
    ASSERT_EQ (w.state.itemsBeforeChanges.size(), 1u);
    // The row as it was before preparing, so the kept copy can be compared with it.
    EXPECT_EQ (w.state.itemsBeforeChanges[0], customerRow);
    ASSERT_EQ (w.project.rows.size(), 1u);
    EXPECT_EQ (w.project.rows[0]->fileName, "IMAGE.DAT");
    EXPECT_EQ (w.project.rows[0]->folder, folder.getFullPathName());
    EXPECT_EQ (w.project.rows[0]->length.getTotalFrames(), 410);
    // The end marker lands at 560, which is 150 frames more than the image row's 410.
    EXPECT_EQ (w.project.endMarker->start.getTotalFrames(), 560);
    // One written package means one reset and one reload shown.
    EXPECT_EQ (w.workspace.resets, 1);
    EXPECT_EQ (w.workspace.reloadsShown, 1);
    EXPECT_FALSE (w.workspace.startButtonEnabled);
}

TEST (UploadPackage, ALockedPackageIsNotWrittenAgainAndANewOneReplacesTheOld)
{
    TemporaryFolder tmp;
    Workspace w;
    // An audio CD master type changes the text written to Filetype.txt.
    w.state.masterType = MasterType::audioCD;
    w.project.rows = { fileRow (1, 1, makeCDTone (tmp / "a.wav", 588 * 400), 400) };
    w.project.layoutProject();

    ASSERT_TRUE (w.prepare());
    const auto first = w.state.workFolder;
    EXPECT_EQ (fileBytes (first / "Filetype.txt"), "Mastertype: Audio CD");

    // With editing locked, prepare succeeds without writing anything: the folder stays the same
    // and no further reset happens.
    w.state.editingLocked = true;
    ASSERT_TRUE (w.prepare());
    EXPECT_EQ (w.state.workFolder, first);
    EXPECT_EQ (w.workspace.resets, 1);

    // Once unlocked, the next prepare writes a new folder and removes the first.
    w.state.editingLocked = false;
    ASSERT_TRUE (w.prepare());
    EXPECT_NE (w.state.workFolder, first);
    EXPECT_FALSE (first.exists()) << "a successful package deletes the previous one";
    EXPECT_TRUE (w.state.workFolder.isDirectory());
}

TEST (UploadPackage, FailuresReturnFalseAndKeepWhatWasWritten)
{
    TemporaryFolder tmp;

    {
        SCOPED_TRACE ("validation");
        Workspace w;
        // OK dismisses the validation error box.
        w.ui.answer ("OK");
        EXPECT_FALSE (w.prepare());
        EXPECT_EQ (w.ui.transcript(), juce::StringArray ("Error!|Empty project."));
        // Validation fails before any folder is made, so the state keeps its default folder.
        EXPECT_EQ (w.state.workFolder, juce::File());
    }

    {
        SCOPED_TRACE ("cancel");
        Workspace w;
        w.project.rows = { fileRow (1, 1, makeCDTone (tmp / "a.wav", 588 * 400), 400) };
        w.project.layoutProject();
        ASSERT_TRUE (w.prepare());
        const auto first = w.state.workFolder;

        // The scripted interaction cancels this preparation's job, and OK dismisses the abort box
        // that follows.
        w.ui.cancelNextJobAfter (2).answer ("OK");
        EXPECT_FALSE (w.prepare());
        EXPECT_EQ (w.ui.transcript(), juce::StringArray ("Ready|User abort."));
        EXPECT_NE (w.state.workFolder, first);
        EXPECT_TRUE (w.state.workFolder.isDirectory()) << "the partly written folder stays";
        EXPECT_TRUE (first.isDirectory()) << "a failed package keeps the previous one";
        // The cancel came before Filetype.txt was written. The fixture deletes both folders, since
        // both were recorded.
        EXPECT_FALSE ((w.state.workFolder / "Filetype.txt").exists());
    }
}

TEST (UploadPackage, ReloadingAFolderThatIsNoFilesetLeavesTheProjectEmpty)
{
    TemporaryFolder tmp;
    Workspace w;
    // The project has a row beforehand, so the test can see the failed reload empty it.
    w.project.rows = { pauseRow (1, 1, 400) };
    w.ui.answer ("OK");

    // The temporary folder holds no DDP files, so the reload stops at the missing DDPID.
    EXPECT_FALSE (w.package.reloadFromFileset (tmp.get()));
    EXPECT_EQ (w.ui.transcript(), juce::StringArray ("Error!|File not found: DDPID."));
    EXPECT_TRUE (w.project.rows.empty());
    EXPECT_EQ (w.workspace.reloadsShown, 1);
}

TEST (UploadPackage, CDTextIsWrittenWhenAnyDiscOrTrackTextIsSet)
{
    struct Case
    {
        const char* name;
        std::function<void (CDItem&)> set;
        bool expected;
    };

    // MCN and ISRC codes alone do not count as CD-Text, and neither does firstRow's title. Any
    // track text, a genre code, a disc identification or disc message, or a message on a pause row
    // does count.
    const std::vector<Case> cases {
        { "nothing", [] (CDItem&) {}, false },
        { "MCN and ISRC only",
          [] (CDItem& p) {
              p.mcn = "4006381333931";
              p.rows[0]->isrc = "USRC12400001";
          },
          false },
        { "row 0 is not looked at", [] (CDItem& p) { p.firstRow->title = "x"; }, false },
        { "one track's performer", [] (CDItem& p) { p.rows[1]->performer = "x"; }, true },
        { "genre without strings", [] (CDItem& p) { p.genreCode = 5; }, true },
        { "disc identification", [] (CDItem& p) { p.discIdentification = "x"; }, true },
        { "disc message", [] (CDItem& p) { p.discMessage = "x"; }, true },
        { "track message on a pause row", [] (CDItem& p) { p.rows[0]->message = "x"; }, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CDItem project;
        project.reset();
        // Two pause rows give the cases both rows[0] and rows[1] to set.
        project.rows = { pauseRow (1, 1, 300), pauseRow (2, 1, 300) };
        c.set (project);
        EXPECT_EQ (UploadPackage::hasCDText (project), c.expected);
    }
}
