#include "app/WindowInteraction.h"
#include "core/PrivateTempFolder.h"
#include "support/AudioFixtures.h"
#include "support/FilesetFixtures.h"
#include "workspace/TableEditor.h"
#include "workspace/WorkspaceFixture.h"

#include <sys/stat.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** What a row shows of itself, without where its audio lives. Where it starts rather than its
    length: the fileset holds each index's audio with its offset and its partial last frame
    folded in, so lengths are compared as the distances between starts. */
struct RowShape
{
    int track, index;
    juce::int64 start;
    juce::String title;

    bool operator== (const RowShape& other) const
    {
        return track == other.track && index == other.index && start == other.start && title == other.title;
    }
};

/** Row 0 (the disc's first pause) and every row after it. */
std::vector<RowShape> shapesOf (const CDItem& project)
{
    std::vector<RowShape> shapes;

    for (int i = 0; i < project.rowCount(); ++i)
    {
        const auto& row = *project.getRow (i);
        shapes.push_back ({ row.track, row.index, row.start.getTotalFrames(), row.title });
    }

    return shapes;
}

/** md5sum's own check of the image and the CD-Text against the fileset's checksum list. The
    list names the control files by their plain checksums, so they are left out here. */
bool md5sumAcceptsImageAndCDText (const juce::File& folder)
{
    const auto command = "cd '" + folder.getFullPathName()
                         + "' && lines=$(grep -E 'IMAGE\\.DAT|CDTEXT\\.BIN' "
                           "MD5-Checksum.md5) && test $(printf '%s\\n' \"$lines\" | wc -l) -eq 2 "
                           "&& printf '%s\\n' \"$lines\" | md5sum -c --quiet -";
    return runTool ({ "sh", "-c", command });
}

/** Boxes and file choosers from the script, long jobs in the application's real progress window. */
class RealJobWindows final : public UserInteraction
{
public:
    explicit RealJobWindows (ScriptedInteraction& s) : script (s) {}

    int showMessage (const MessageBox& box) override { return script.showMessage (box); }
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) override
    {
        return script.chooseFiles (request);
    }
    bool runJob (const JobWindow& w, const std::function<void (JobProgress&)>& job) override
    {
        return windows.runJob (w, job);
    }

private:
    ScriptedInteraction& script;
    WindowInteraction windows;
};

/** Notes the title of every modal window that comes up while it lives. */
class ModalWindowTitles final : private juce::Timer
{
public:
    ModalWindowTitles() { startTimer (10); }

    juce::StringArray titles;

private:
    void timerCallback() override
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && modal->isShowing())
            titles.addIfNotAlreadyThere (modal->getName());
    }
};

/** The real workspace in its main window with two songs loaded through its own import. */
class WorkspacePackage : public WorkspaceTest
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        workspace = &open();

        // A whole number of frames, a partial last frame, and a 24-bit FLAC source.
        const juce::Array<juce::File> files { makeCDTone (folder / "First Song.wav", 588 * 75 * 3),
                                              makeTone (folder / "Second Song.flac", 588 * 75 * 2 + 100,
                                                        "-r 44100 -c 2 -b 24") };
        ui.chooseNext (files).answer ("Yes").answer ("OK");
        ASSERT_TRUE (workspace->loadFiles());
        pumpMessages (50);

        customerRows = workspace->getProject().rows;
        customerShapes = shapesOf (workspace->getProject());
        customerTotal = totalLength();
        ASSERT_EQ (customerRows.size(), 3u);
        ui.boxes.clear();
    }

    juce::String totalLength() { return findChild<juce::Label> (*workspace, "totalLengthLabel").getText(); }
    juce::TextButton& startButton() { return findChild<juce::TextButton> (*workspace, "startButton"); }

    juce::String cellText (int row, int columnId)
    {
        auto* cell = workspace->getGrid().getGrid().getCellComponent (columnId, row);
        return cell != nullptr ? dynamic_cast<TableEditor&> (*cell).getText() : "<no cell>";
    }

    TemporaryFolder folder;
    MainComponent* workspace = nullptr;
    RowList customerRows;
    std::vector<RowShape> customerShapes;
    juce::String customerTotal;
};
} // namespace

TEST_F (WorkspacePackage, PreparesTheFilesetInAPrivateFolderAndShowsWhatWasReadBack)
{
    ASSERT_TRUE (workspace->preparePackage());
    pumpMessages (50);

    EXPECT_TRUE (ui.boxes.empty()) << ui.transcript().joinIntoString ("\n");
    ASSERT_EQ (ui.jobs.size(), 1u);
    EXPECT_EQ (ui.jobs[0].title, "Please wait...");

    // A fresh 0700 folder in the private temporary folder.
    const auto& state = workspace->getPackageState();
    const auto workFolder = state.workFolder;
    juce::String error;
    EXPECT_EQ (workFolder.getParentDirectory(), privateTempFolder (error));
    struct stat info
    {
    };
    ASSERT_EQ (lstat (workFolder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISDIR (info.st_mode));
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    // The songs' names became track titles, so the disc carries CD-Text.
    EXPECT_EQ (fileNames (workFolder), juce::StringArray ({ "CDTEXT.BIN", "DDPID", "DDPMS", "Filetype.txt", "IMAGE.DAT",
                                                            "MD5-Checksum.md5", "PQDESCR" }));
    EXPECT_EQ (fileBytes (workFolder / "Filetype.txt"), "Mastertype: Individual Files");
    EXPECT_TRUE (md5sumAcceptsImageAndCDText (workFolder));

    // The project now plays the image: the same rows, each pointing into IMAGE.DAT.
    const auto& rows = workspace->getProject().rows;
    EXPECT_EQ (shapesOf (workspace->getProject()), customerShapes);

    for (auto& row : rows)
    {
        EXPECT_EQ (row->fileName, "IMAGE.DAT");
        EXPECT_EQ (juce::File (row->folder), workFolder);
    }

    EXPECT_EQ (workspace->getGrid().getGrid().getNumRows(), 4);
    EXPECT_EQ (cellText (1, 6), "IMAGE.DAT");
    EXPECT_EQ (cellText (3, 8), "Second Song");
    EXPECT_EQ (totalLength(), customerTotal);
    EXPECT_FALSE (workspace->getUndoManager().canUndo()) << "the read-back project starts a new history";

    // The customer's own row objects wait aside, and step 1 is closed; locking the fields and
    // the grid is left to the step that asked for the package.
    ASSERT_EQ (state.itemsBeforeChanges.size(), customerRows.size());
    for (size_t i = 0; i < customerRows.size(); ++i)
        EXPECT_EQ (state.itemsBeforeChanges[i], customerRows[i]) << i;
    EXPECT_FALSE (startButton().isEnabled());
    EXPECT_FALSE (workspace->isEditingLocked());

    // Closing the workspace takes the package with it.
    window = nullptr;
    EXPECT_FALSE (workFolder.exists());
}

TEST_F (WorkspacePackage, ANewPackageGetsAFreshFolderAndReplacesThePreviousOne)
{
    ASSERT_TRUE (workspace->preparePackage());
    const auto first = workspace->getPackageState().workFolder;

    ASSERT_TRUE (workspace->preparePackage());
    const auto second = workspace->getPackageState().workFolder;

    EXPECT_NE (second, first);
    EXPECT_EQ (second.getFileName().length(), first.getFileName().length());
    EXPECT_FALSE (first.exists());
    EXPECT_TRUE ((second / "IMAGE.DAT").existsAsFile());

    // The second package was read from the first one's image and gives the same disc again.
    EXPECT_EQ (shapesOf (workspace->getProject()), customerShapes);
    EXPECT_EQ (totalLength(), customerTotal);

    window = nullptr;
    EXPECT_FALSE (second.exists());
}

TEST_F (WorkspacePackage, ValidationAnsweredNoWritesNothingAndChangesNothing)
{
    // A wrong check digit: validation asks whether to ignore it.
    workspace->getProject().mcn = "4006381333930";
    ui.answer ("No");

    EXPECT_FALSE (workspace->preparePackage());

    ASSERT_EQ (ui.boxes.size(), 1u);
    EXPECT_EQ (ui.boxes[0].icon, MessageIcon::question);
    EXPECT_TRUE (ui.boxes[0].text.startsWith ("Invalid MCN checksum digit found at position 13!"));
    EXPECT_TRUE (ui.jobs.empty());

    const auto& state = workspace->getPackageState();
    EXPECT_EQ (state.workFolder, juce::File());
    EXPECT_TRUE (state.itemsBeforeChanges.empty());
    EXPECT_EQ (workspace->getProject().rows, customerRows) << "the very same row objects";
    EXPECT_EQ (totalLength(), customerTotal);
    EXPECT_TRUE (startButton().isEnabled());
}

TEST_F (WorkspacePackage, CancellingTheJobLeavesTheProjectAsItWas)
{
    ui.cancelNextJobAfter (2).answer ("OK");

    EXPECT_FALSE (workspace->preparePackage());
    pumpMessages (50);

    EXPECT_EQ (ui.transcript(), juce::StringArray ("Ready|User abort."));
    ASSERT_EQ (ui.jobs.size(), 1u);
    EXPECT_EQ (ui.jobs[0].title, "Please wait...");

    const auto& rows = workspace->getProject().rows;
    EXPECT_EQ (shapesOf (workspace->getProject()), customerShapes);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (rows[i]->fileName, customerRows[i]->fileName) << i;
        EXPECT_EQ (rows[i]->folder, customerRows[i]->folder) << i;
    }

    EXPECT_EQ (cellText (1, 6), "First Song.wav");
    EXPECT_EQ (totalLength(), customerTotal);
    EXPECT_TRUE (startButton().isEnabled());

    // The partly written folder stays until the workspace goes.
    const auto workFolder = workspace->getPackageState().workFolder;
    EXPECT_TRUE (workFolder.isDirectory());
    EXPECT_FALSE ((workFolder / "Filetype.txt").exists());

    window = nullptr;
    EXPECT_FALSE (workFolder.exists());
}

TEST_F (WorkspaceTest, TheFilesetIsWrittenBehindTheApplicationsProgressWindow)
{
    TemporaryFolder folder;
    RealJobWindows interaction (ui);
    ui.answer (individualFiles);
    window = std::make_unique<MainWindow> (interaction);
    activate (*window);
    auto& workspace = window->getWorkspace();

    ui.chooseNext ({ makeCDTone (folder / "Song.wav", 588 * 75 * 4) }).answer ("No").answer ("OK");
    ASSERT_TRUE (workspace.loadFiles());

    ModalWindowTitles seen;
    ASSERT_TRUE (workspace.preparePackage()) << ui.transcript().joinIntoString ("\n");
    EXPECT_EQ (seen.titles, juce::StringArray ("Please wait..."));

    const auto workFolder = workspace.getPackageState().workFolder;
    EXPECT_TRUE ((workFolder / "IMAGE.DAT").existsAsFile());
    EXPECT_EQ (workspace.getProject().rows[0]->fileName, "IMAGE.DAT");

    // The workspace goes before the interaction it talks through.
    window = nullptr;
    EXPECT_FALSE (workFolder.exists());
}
