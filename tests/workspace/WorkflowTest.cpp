#include "core/PrivateTempFolder.h"
#include "ddp/ControlFileCipher.h"
#include "support/ExternalTool.h"
#include "support/FileContents.h"
#include "upload/TransferProgressListener.h"
#include "workspace/TableEditor.h"
#include "workspace/WorkflowFixture.h"

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// stateLine tokens: start flag, the burn button's text (which itself holds spaces), burn flag,
// upload flag, then "locked" or "editable". Empty: only Step 1 can be pressed.
constexpr const char* emptyState = "on Burn Test CD off off editable";
constexpr const char* loadedState = "on Burn Test CD on on editable";
// After Step 2 the burn button turns into "Make Changes", Step 1 is off and the grid is locked;
// after Step 3 the upload button goes off as well.
constexpr const char* preparedAfterStep2 = "off Make Changes on on locked";
constexpr const char* preparedAfterStep3 = "off Make Changes on off locked";

// The blanks and lower case check that the identifiers are trimmed and upper-cased before use,
// giving "DEMO-1001" and "Q-2002".
const juce::StringArray demoCustomer { " demo-1001 ", "q-2002" };
// The project the multi-disc tests expect isMultiDiscProject to report for; its uploads land under
// the "demo-set" account.
const juce::StringArray multiDiscCustomer { "DEMO-1001", "Q-2003" };

/** md5sum's own check of a fileset on the server against the checksum list that came with it. */
bool md5sumAccepts (const juce::File& folder)
{
    // The folder goes in as $1 after a dummy $0, so a path with spaces or quotes needs no escaping
    // inside the script text; --quiet prints only the lines that fail, and the result is runTool's
    // success.
    return runTool ({ "sh", "-c", "cd \"$1\" && md5sum -c --quiet MD5-Checksum.md5", "sh", folder.getFullPathName() });
}

/** A work-folder file as it is meant to arrive: the control files deciphered, the rest as they are. */
juce::MemoryBlock sentContentOf (const juce::File& file, const ControlFileCipher& cipher)
{
    // Only these three names are kept enciphered in the work folder, so only they are deciphered
    // before comparing; every other file is compared byte for byte as it is.
    const auto name = file.getFileName();

    if (name != "DDPID" && name != "DDPMS" && name != "PQDESCR")
        return contentOf (file);

    juce::FileInputStream in (file);
    // The buffer is sized to the enciphered file, and the deciphered text may be shorter; a
    // negative read is clamped to 0, which leaves an empty block that then fails the comparison.
    juce::MemoryBlock plain ((size_t) file.getSize());
    const auto read = readDecipheredAt (in, cipher, plain.getData(), plain.getSize());
    plain.setSize ((size_t) juce::jmax (0, read));
    return plain;
}
} // namespace

TEST_F (WorkflowTest, LoadEditUploadDeliversTheWorkFolderAndQuitsWithoutWarning)
{
    openWorkflow();
    // 75 frames is 1 second at 75 CD frames a second, so the spacing slider proposes 1; answering
    // 2 stores 2 × 75 = 150.
    StoredSettings::getInstance()->getProperties().setValue ("defaultpause", 75);
    EXPECT_EQ (stateLine(), emptyState);

    scriptLoadFiles (twoSongs(), demoCustomer);
    click ("startButton");

    // The identifiers are trimmed and upper-cased; the spacing of 2 seconds is stored in frames.
    ASSERT_EQ (ui.forms.size(), 2u);
    // forms[0] is Client Information and forms[1] is Track spacing, because forms are recorded in
    // the order they are shown.
    EXPECT_EQ (ui.forms[0].box.title, "Client Information");
    EXPECT_EQ (workspace().getWorkflow().getCustomerId(), "DEMO-1001");
    EXPECT_EQ (workspace().getWorkflow().getProjectId(), "Q-2002");
    EXPECT_EQ (ui.forms[1].box.title, "Track spacing");
    EXPECT_EQ (ui.forms[1].box.text,
               "Set the spacing (in seconds) to add between each of your tracks.\r\n\r\nIf you have already added "
               "custom spacing (silence) to the ends of your files, please choose 0 below.");
    EXPECT_EQ (ui.forms[1].slider->minimum, 0);
    EXPECT_EQ (ui.forms[1].slider->maximum, 4);
    // Boxes include the forms: [0] is Master Type, [1] is Client Information and [2] is
    // "Important!", which comes before the spacing form.
    ASSERT_GE (ui.boxes.size(), 3u);
    EXPECT_EQ (ui.boxes[2].title, "Important!");
    EXPECT_EQ (ui.boxes[2].icon, MessageIcon::info);
    EXPECT_EQ (ui.boxes[2].text,
               "The Vantrell App supports WAV, AIFF, FLAC files at a sample rate of 44.1K.  If you are unable to find "
               "your files in the \"Open File\" window, then they are not supported by the Vantrell App.\r\n\r\nIf "
               "you need to upload other file types, you cannot use this Vantrell App. Please go back to the \"Upload "
               "Method\" page in the Brindelhub and select Tarvex.");
    EXPECT_EQ (ui.forms[1].slider->value, 1); // 75 frames proposed as 1 second
    EXPECT_EQ (StoredSettings::getInstance()->getProperties().getIntValue ("defaultpause"), 150);
    EXPECT_EQ (workspace().getProject().rows.size(), 3u);
    EXPECT_EQ (stateLine(), loadedState);
    EXPECT_TRUE (ui.scriptFinished());

    // The customer edits a title and an ISRC in the grid's own cells.
    const auto typeInto = [this] (int row, int column, const juce::String& text) {
        // Grid row 1 edits rows[0] and grid row 0 edits the project's firstRow, as the two checks
        // after the edits show.
        auto* cell = dynamic_cast<TableEditor*> (workspace().getGrid().getGrid().getCellComponent (column, row));
        ASSERT_NE (cell, nullptr);
        focus (*cell);
        cell->selectAll();
        typeText (*cell, text);
        // Moving the focus away commits the cell's text to the project before the next edit
        // starts.
        workspace().grabKeyboardFocus();
        pumpMessages (100);
    };
    typeInto (1, CustomGridModel::titleColumn, "Opening");
    // The answer is queued before the ISRC edit runs, so it is already waiting when that question
    // is shown.
    ui.answer ("No"); // not for every track
    typeInto (0, CustomGridModel::isrcColumn, "USRC12400001");
    EXPECT_EQ (workspace().getProject().rows[0]->title, "Opening");
    EXPECT_EQ (workspace().getProject().firstRow->isrc, "USRC12400001");

    const auto boxesBefore = ui.boxes.size();
    // "Ok" confirms "Please read before uploading!" and "OK" dismisses the "Success!" box.
    ui.answer ("Ok").answer ("OK");
    click ("uploadButton");

    juce::StringArray shown;
    // Only the boxes of this click are collected, each cut at its first "\r" so that only the
    // opening paragraph is compared.
    for (auto i = boxesBefore; i < ui.boxes.size(); ++i)
        shown.add (ui.boxes[i].title + "|" + ui.boxes[i].text.upToFirstOccurrenceOf ("\r", false, false));

    EXPECT_EQ (shown.joinIntoString ("\n"),
               "Please read before uploading!|It is recommended that a Test CD be burnt and thoroughly proofed before "
               "proceeding with the upload.\n"
               "Success!|Upload received: 5 files tested, all checksums match.");
    EXPECT_EQ (stateLine(), preparedAfterStep3);

    // Every file of the work folder arrived as it is meant to, the control files deciphered.
    const auto workFolder = workspace().getPackageState().workFolder;
    const auto remote = standin.homeOf ("demo").getChildFile ("incoming/Q-2002");
    // Non-recursive, so only the work folder's top-level files are counted against the remote
    // ones.
    const auto sent = workFolder.findChildFiles (juce::File::findFiles, false);
    EXPECT_EQ (sent.size(), 7);
    EXPECT_EQ (remote.findChildFiles (juce::File::findFiles, false).size(), sent.size());

    for (auto& file : sent)
        EXPECT_EQ (contentOf (remote.getChildFile (file.getFileName())),
                   sentContentOf (file, workspace().getStartupCipher()))
            << file.getFileName();

    EXPECT_TRUE (md5sumAccepts (remote));

    // The upload is complete: quitting asks nothing.
    const auto boxesAtQuit = ui.boxes.size();
    // canQuit only asks whether quitting is fine; with the upload complete it shows no box and
    // never calls quitApplication, so the counter stays 0.
    EXPECT_TRUE (workspace().canQuit());
    EXPECT_EQ (ui.boxes.size(), boxesAtQuit);
    EXPECT_EQ (quitRequests, 0);
}

TEST_F (WorkflowTest, MultiDiscSetUploadsEachDiscIntoItsOwnFolder)
{
    openWorkflow();

    scriptLoadFiles (twoSongs(), multiDiscCustomer);
    click ("startButton");
    // Multi-disc mode comes from the customer and project identifiers entered in Step 1.
    ASSERT_TRUE (workspace().getWorkflow().isMultiDiscProject());

    // Disc 1: proposed 1, range 1-100; then the next disc.
    ui.answer ("Ok").answer ("Ok").answer ("OK").answer ("Yes - Clear current content");
    click ("uploadButton");
    // forms[0] and forms[1] are Client Information and spacing from Step 1, so the disc-number
    // form is forms[2].
    ASSERT_EQ (ui.forms.size(), 3u);
    EXPECT_EQ (ui.forms[2].box.title, "Multi-disc");
    EXPECT_EQ (ui.forms[2].box.text, "Set the current disc number");
    EXPECT_EQ (ui.forms[2].slider->minimum, 1);
    EXPECT_EQ (ui.forms[2].slider->maximum, 100);
    EXPECT_EQ (ui.forms[2].slider->value, 1);
    EXPECT_EQ (ui.boxes.back().title, "Multi-Disc");
    EXPECT_EQ (ui.boxes.back().text, "Continue multi-disc upload?");
    EXPECT_EQ (ui.boxes.back().buttons, juce::StringArray ({ "Yes - Clear current content", "No - Exit Software",
                                                             "Cancel - Go back and make changes" }));

    // Clearing for the next disc empties the project and drops the stored rows, so Step 1 is the
    // only step left on.
    EXPECT_EQ (stateLine(), emptyState);
    EXPECT_TRUE (workspace().getProject().isEmpty());
    EXPECT_TRUE (workspace().getPackageState().itemsBeforeChanges.empty());

    // Disc 2: the customer is known, so Step 1 goes straight to "Important!"; disc 2 is
    // proposed with the range 2-100; then the customer leaves.
    scriptLoadFiles ({ makeCDTone (folder / "Encore.wav", 588 * 75 * 4) });
    click ("startButton");
    // Only the spacing form is added here, because the customer is already known: 3 + 1 = 4.
    EXPECT_EQ (ui.forms.size(), 4u);
    EXPECT_EQ (stateLine(), loadedState);

    // "No - Exit Software" ends the run through services.quitApplication, which the fixture
    // counts.
    ui.answer ("Ok").answer ("Ok").answer ("OK").answer ("No - Exit Software");
    click ("uploadButton");
    ASSERT_EQ (ui.forms.size(), 5u);
    // Disc 1 is already used, so disc 2 is both the proposal and the lowest number offered.
    EXPECT_EQ (ui.forms[4].slider->minimum, 2);
    EXPECT_EQ (ui.forms[4].slider->value, 2);
    EXPECT_EQ (quitRequests, 1);

    const auto remote = standin.homeOf ("demo-set").getChildFile ("incoming/Q-2003");
    EXPECT_TRUE (md5sumAccepts (remote.getChildFile ("disc1")));
    EXPECT_TRUE (md5sumAccepts (remote.getChildFile ("disc2")));
    // Each disc folder carries its own checksum list; the project folder itself has none.
    EXPECT_FALSE (remote.getChildFile ("MD5-Checksum.md5").exists());

    // Each disc holds its own audio: two tracks on disc 1, one on disc 2.
    EXPECT_NE (contentOf (remote.getChildFile ("disc1/IMAGE.DAT")),
               contentOf (remote.getChildFile ("disc2/IMAGE.DAT")));
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (WorkflowTest, MakeChangesOnDiscOneProposesDiscOneAgain)
{
    openWorkflow();
    scriptLoadFiles (twoSongs(), multiDiscCustomer);
    click ("startButton");

    // The disc number question is cancelled: the package stands, disc 1 was proposed.
    ui.answer ("Ok").answer ("Cancel");
    click ("uploadButton");
    EXPECT_EQ (stateLine(), preparedAfterStep3);
    EXPECT_EQ (workspace().getWorkflow().getDiscNumber(), 1);

    // Make Changes resets the disc number to 0 along with unlocking.
    click ("burnButton");
    EXPECT_EQ (stateLine(), loadedState);
    EXPECT_EQ (workspace().getWorkflow().getDiscNumber(), 0);

    // This time the upload completes and the customer picks "Go back" at the continue question.
    ui.answer ("Ok").answer ("Ok").answer ("OK").answer ("Cancel - Go back and make changes");
    click ("uploadButton");
    EXPECT_EQ (ui.forms.back().slider->minimum, 1);
    EXPECT_EQ (ui.forms.back().slider->value, 1);

    // "Go back" unlocks everything, keeps disc 1 and counts the upload as not done.
    EXPECT_EQ (stateLine(), loadedState);
    EXPECT_EQ (workspace().getWorkflow().getDiscNumber(), 1);
    EXPECT_FALSE (workspace().getWorkflow().isUploadCompleted());
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (WorkflowTest, MakeChangesAfterStepsTwoAndThreeGivesBackTheRowsByteForByte)
{
    openWorkflow();
    scriptLoadFiles (twoSongs(), demoCustomer);
    click ("startButton");
    // The rows as Step 1 left them; the final check compares against this snapshot after a burn,
    // an upload and Make Changes.
    const auto before = projectJSON();

    click ("burnButton");
    // The fake drive records the burn window once it is modal: its 430 × 440 content, its grey
    // background and its centre on the workspace's centre.
    ASSERT_EQ (drive.seen.size(), 1u);
    EXPECT_EQ (drive.seen[0].title, "Burn CD");
    EXPECT_EQ (drive.seen[0].contentBounds.getWidth(), 430);
    EXPECT_EQ (drive.seen[0].contentBounds.getHeight(), 440);
    EXPECT_EQ (drive.seen[0].background, juce::Colour (0xfff0f0f0));
    EXPECT_TRUE (drive.seen[0].modal);
    EXPECT_EQ (drive.seen[0].windowCentre, workspace().getScreenBounds().getCentre());
    // All 3 project rows were in the project when the burn dialog ran.
    EXPECT_EQ (drive.burnedRows, 3);
    EXPECT_EQ (stateLine(), preparedAfterStep2);
    EXPECT_FALSE (workspace().getPackageState().itemsBeforeChanges.empty());

    // Uploading the standing package writes nothing again.
    const auto jobsBefore = ui.jobs.size();
    // Only the confirmation and the success box need answers, because the standing package is not
    // rebuilt.
    ui.answer ("Ok").answer ("OK");
    click ("uploadButton");
    EXPECT_EQ (stateLine(), preparedAfterStep3);
    EXPECT_TRUE (workspace().getWorkflow().isUploadCompleted());

    // Any job shown after the package was prepared is a transfer, so no packaging job ran a second
    // time.
    for (auto i = jobsBefore; i < ui.jobs.size(); ++i)
        EXPECT_EQ (ui.jobs[i].title, "Transfer Progress");

    click ("burnButton");
    EXPECT_EQ (stateLine(), loadedState);
    EXPECT_TRUE (workspace().getPackageState().itemsBeforeChanges.empty());
    EXPECT_FALSE (workspace().getWorkflow().isUploadCompleted());
    // The rows given back by Make Changes serialise exactly as they did before Step 2.
    EXPECT_EQ (projectJSON(), before);
}

namespace
{
/** One way Step 3 can fail: how it is provoked and what the customer is asked on the way. */
struct StepThreeFailure
{
    const char* name;
    // Matched against the start of a progress window's title or status; nullptr means the upload
    // confirmation itself is cancelled.
    const char* cancelJobStatus; ///< the progress window the customer cancels, if any
    juce::StringArray answers;   ///< the boxes' answers after "Ok" to the confirmation
    // The expected stateLine right after the failed upload.
    const char* stateAfter;
    // Whether itemsBeforeChanges is kept, so that Make Changes is needed to get the rows back.
    bool packageStands;
};
} // namespace

TEST_F (WorkflowTest, AFailureAtEachCallOfStepThreeLeavesAConsistentState)
{
    // The cases run in this order on one loaded workspace, and each must leave it loaded for the
    // next. Those whose package stands are undone with Make Changes inside the loop, before the
    // next case starts.
    const StepThreeFailure failures[] = {
        { "confirmation cancelled", nullptr, {}, loadedState, false },
        { "package job cancelled", "Please wait...", { "OK" }, loadedState, false },
        { "remote folder not emptied", "Deleting remote folder contents", { "OK" }, preparedAfterStep3, true },
        { "upload cancelled", "Uploading file", { "OK" }, preparedAfterStep3, true },
        { "service refuses the files", "Waiting for remote server", { "OK" }, preparedAfterStep3, true },
    };

    openWorkflow();
    scriptLoadFiles (twoSongs(), demoCustomer);
    click ("startButton");
    const auto customerRows = projectJSON();

    for (auto& failure : failures)
    {
        SCOPED_TRACE (failure.name);
        const auto boxesBefore = ui.boxes.size();

        if (failure.cancelJobStatus == nullptr)
        {
            // Cancelling at the confirmation stops before any job runs, so nothing is packaged.
            ui.answer ("Cancel");
        }
        else
        {
            // Armed before the click: the first job whose title or status starts with this text is
            // cancelled at once, and "Ok" then passes the confirmation.
            interaction.cancelJob (failure.cancelJobStatus);
            ui.answer ("Ok");

            for (auto& answer : failure.answers)
                ui.answer (answer);
        }

        click ("uploadButton");
        EXPECT_TRUE (ui.scriptFinished());
        EXPECT_EQ (stateLine(), failure.stateAfter);
        EXPECT_FALSE (workspace().getWorkflow().isUploadCompleted());
        // itemsBeforeChanges is non-empty only when the package was built and kept.
        EXPECT_EQ (workspace().getPackageState().itemsBeforeChanges.empty(), ! failure.packageStands);

        if (failure.packageStands)
        {
            // The customer's rows wait for "Make Changes", which gives them back as they were.
            click ("burnButton");
            EXPECT_EQ (stateLine(), loadedState);
        }

        // Whatever the case, the customer's rows must come back unchanged.
        EXPECT_EQ (projectJSON(), customerRows);

        juce::StringArray titles;
        for (auto i = boxesBefore; i < ui.boxes.size(); ++i)
            titles.add (ui.boxes[i].title);

        // The collected titles are printed when the check fails, to show which boxes did appear.
        EXPECT_FALSE (titles.contains ("Success!")) << titles.joinIntoString (", ");
    }
}

TEST_F (WorkflowTest, CancelAtEveryDialogOfStepOneChangesNothing)
{
    openWorkflow();
    // 225 frames is 3 seconds; the check after the cancelled spacing form shows that the setting
    // was not written.
    StoredSettings::getInstance()->getProperties().setValue ("defaultpause", 225);

    // Client Information cancelled: no customer, nothing else asked.
    ui.answer ("Cancel");
    click ("startButton");
    EXPECT_EQ (workspace().getWorkflow().getCustomerId(), "");
    // A cancelled Client Information form shows nothing further, so only the Master Type box and
    // the form are recorded.
    EXPECT_EQ (ui.boxes.size(), 2u); // the master type and the cancelled form

    // Track spacing cancelled: the setting and the project stay.
    ui.fillIn (demoCustomer, {}, "Ok").answer ("OK").fillIn ({}, 0, "Cancel");
    click ("startButton");
    EXPECT_EQ (StoredSettings::getInstance()->getProperties().getIntValue ("defaultpause"), 225);
    EXPECT_TRUE (workspace().getProject().isEmpty());
    EXPECT_EQ (stateLine(), emptyState);

    // The file chooser cancelled: nothing added, the later steps stay off.
    ui.answer ("OK").fillIn ({}, 3, "Ok").chooseNext ({});
    click ("startButton");
    EXPECT_TRUE (workspace().getProject().isEmpty());
    EXPECT_EQ (stateLine(), emptyState);

    // Loaded, then every later dialog cancelled leaves the rows as they were.
    scriptLoadFiles (twoSongs());
    click ("startButton");
    const auto loaded = projectJSON();
    // Cancelling the upload confirmation must leave the rows and the buttons as they were loaded.
    ui.answer ("Cancel");
    click ("uploadButton");
    EXPECT_EQ (projectJSON(), loaded);
    EXPECT_EQ (stateLine(), loadedState);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (WorkflowTest, AWrongCustomerIdShowsTheServicesErrorOnceThenTheTypedValuesAgain)
{
    openWorkflow();

    // Script: the unknown identifiers and the error box, then an empty customer field and its
    // error box, then a cancel on the third form.
    ui.fillIn ({ "nobody", " q-2002" }, {}, "Ok").answer ("OK").fillIn ({ "", "Q-2002" }, {}, "Ok").answer ("OK");
    ui.answer ("Cancel");
    click ("startButton");

    EXPECT_EQ (
        ui.transcript(),
        juce::StringArray ({ "Master Type|Please specify what type of master you want to use "
                             "as a source.",
                             "Client Information|", "Error!|Unknown customer ID or project ID.", "Client Information|",
                             "Error!|Please enter a value in both fields.", "Client Information|" }));

    // Shown again with what was typed (trimmed and upper-cased), each time.
    ASSERT_EQ (ui.forms.size(), 3u);
    // The second form shows the first attempt's values trimmed and upper-cased; the third shows
    // the empty field that was sent.
    EXPECT_EQ (ui.forms[1].textFields[0].text, "NOBODY");
    EXPECT_EQ (ui.forms[1].textFields[1].text, "Q-2002");
    EXPECT_EQ (ui.forms[2].textFields[0].text, "");

    // Cancel leaves no customer behind: the next press asks again.
    EXPECT_EQ (workspace().getWorkflow().getCustomerId(), "");
    EXPECT_EQ (stateLine(), emptyState);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (WorkflowTest, ClientInformationShowsItsFieldsAndNote)
{
    openWorkflow();
    ui.answer ("Cancel");
    click ("startButton");

    ASSERT_EQ (ui.forms.size(), 1u);
    const auto& form = ui.forms[0];
    // The form has no body text and carries its explanation in the note under the fields instead.
    EXPECT_EQ (form.box.icon, MessageIcon::question);
    EXPECT_EQ (form.box.text, "");
    EXPECT_EQ (form.box.buttons, juce::StringArray ({ "Ok", "Cancel" }));
    ASSERT_EQ (form.textFields.size(), 2u);
    EXPECT_EQ (form.textFields[0].name, "CT");
    EXPECT_EQ (form.textFields[0].caption, "Customer ID#");
    EXPECT_EQ (form.textFields[1].name, "QT");
    EXPECT_EQ (form.textFields[1].caption, "Quotation/Sales ID#");
    EXPECT_EQ (form.note, "You can find your Customer ID# and Quotation/Sales ID# on the webpage where you "
                          "downloaded this application.");
}

TEST_F (WorkflowTest, CopyCdAsksForTheCustomerEveryTimeAndHostsTheCopyWindow)
{
    // The audio-CD master type turns Step 1 into "Copy CD".
    openWorkflow (audioCD);
    EXPECT_EQ (button ("startButton").getButtonText(), "Copy CD");

    IndexItem track;
    track.folder = folder.get().getFullPathName();
    // 588 samples make one CD frame (44100 / 75), so 588 × 75 × 5 samples is 5 seconds, matching
    // the 375-frame length.
    track.fileName = makeCDTone (folder / "audio.wav", 588 * 75 * 5).getFileName();
    track.index = 1;
    track.length = CDDuration (75 * 5);
    drive.rowsToCopy.push_back (makeRow (track));
    drive.discTitleToCopy = "Copied Album";

    // Leftovers of an earlier copy in the private folder go; the shared folder is not touched.
    juce::String error;
    // The private folder the copy must use; the test plants leftovers there and watches the shared
    // temp folder stays as it was.
    const auto privateFolder = privateTempFolder (error);
    const auto sharedFile = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("audio.wav");
    const auto sharedExisted = sharedFile.exists();
    for (auto* name : { "audio.wav", "data.iso" })
        ASSERT_TRUE (privateFolder.getChildFile (name).replaceWithText ("left over"));

    // The copy path asks only for the customer, and there is no "Important!" box to answer.
    ui.fillIn (demoCustomer, {}, "Ok");
    click ("startButton");
    EXPECT_FALSE (privateFolder.getChildFile ("audio.wav").exists());
    EXPECT_FALSE (privateFolder.getChildFile ("data.iso").exists());
    EXPECT_EQ (sharedFile.exists(), sharedExisted);

    ASSERT_EQ (drive.seen.size(), 1u);
    EXPECT_EQ (drive.seen[0].title, "Copy CD");
    EXPECT_EQ (drive.seen[0].contentBounds.getWidth(), 430);
    EXPECT_EQ (drive.seen[0].contentBounds.getHeight(), 440);
    // The copy window is hosted like the burn window: same size, centred on the workspace.
    EXPECT_EQ (drive.seen[0].windowCentre, workspace().getScreenBounds().getCentre());
    EXPECT_EQ (stateLine(), loadedState);
    EXPECT_EQ (workspace().getProject().rows.size(), 1u);
    // The disc title from the copy reaches the album title editor.
    EXPECT_EQ (findChild<juce::TextEditor> (workspace(), "albumTitleEditor").getText(), "Copied Album");

    // The copy's temporary files go to the application's private folder, never the shared one.
    EXPECT_EQ (drive.copyFolder, privateFolder);

    // Every press asks again, with the previous values.
    ui.answer ("Cancel");
    click ("startButton");
    ASSERT_EQ (ui.forms.size(), 2u);
    EXPECT_EQ (ui.forms[1].textFields[0].text, "DEMO-1001");
    EXPECT_EQ (ui.forms[1].textFields[1].text, "Q-2002");
    EXPECT_EQ (drive.seen.size(), 1u);
    EXPECT_EQ (workspace().getProject().rows.size(), 1u);

    // A copy that copies nothing leaves no disc to burn or upload.
    drive.rowsToCopy.clear();
    ui.fillIn (demoCustomer, {}, "Ok");
    click ("startButton");
    EXPECT_EQ (drive.seen.size(), 2u);
    EXPECT_TRUE (workspace().getProject().isEmpty());
    EXPECT_EQ (stateLine(), emptyState);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (WorkflowTest, WithoutDiscDriveSupportCopyAndBurnSaySo)
{
    ui.answer (audioCD);
    // Built from the interaction alone, without drive services, so both copy and burn report no
    // drive support.
    window = std::make_unique<MainWindow> (ui);
    activate (*window);

    const auto noDrive = juce::String ("Error!|") + WorkflowSteps::noDriveSupportText;
    // "OK" dismisses the no-drive error; transcript()[2] follows Master Type and Client
    // Information.
    ui.fillIn (demoCustomer, {}, "Ok").answer ("OK");
    click ("startButton");
    EXPECT_EQ (ui.transcript()[2], noDrive);
    EXPECT_EQ (stateLine(), emptyState);

    // A files master can prepare the package; the burn window then says the same.
    window = nullptr;
    ui.answer (individualFiles);
    window = std::make_unique<MainWindow> (ui);
    activate (*window);
    scriptLoadFiles (twoSongs(), demoCustomer);
    click ("startButton");
    // Answers the no-drive error that the burn window shows.
    ui.answer ("OK");
    click ("burnButton");
    EXPECT_EQ (ui.transcript()[ui.transcript().size() - 1], noDrive);
    // The package is prepared and the grid locked even though nothing could be burned.
    EXPECT_EQ (stateLine(), preparedAfterStep2);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (WorkflowTest, ScreenshotsOfEveryStateOfTheWorkflow)
{
    openWorkflow();
    // Checks the state first, so that each screenshot is labelled with a state that was actually
    // verified.
    const auto shoot = [this] (const char* name, const char* expectedState) {
        EXPECT_EQ (stateLine(), expectedState) << name;
        pumpMessages (100);
        saveScreenshot (*window, juce::String ("state-") + name);
    };

    shoot ("empty", emptyState);

    scriptLoadFiles (twoSongs(), multiDiscCustomer);
    click ("startButton");
    shoot ("loaded", loadedState);

    click ("burnButton");
    shoot ("prepared-after-step-2", preparedAfterStep2);

    // Make Changes returns to the loaded state before Step 3 is tried.
    click ("burnButton");
    // The disc-number form is cancelled, leaving the package prepared after Step 3.
    ui.answer ("Ok").answer ("Cancel");
    click ("uploadButton");
    shoot ("prepared-after-step-3", preparedAfterStep3);

    click ("burnButton");
    ui.answer ("Ok").answer ("Ok").answer ("OK").answer ("Yes - Clear current content");
    click ("uploadButton");
    shoot ("next-disc", emptyState);
    EXPECT_TRUE (ui.scriptFinished());
}

TEST_F (WorkflowTest, FilesDroppedOnTheGridMakeADiscThatTheCustomerNamedInStepOneKeeps)
{
    openWorkflow();
    const auto songs = twoSongs();
    auto& grid = workspace().getGrid().getGrid();
    const juce::StringArray dropped { songs[0].getFullPathName() };
    const auto position = grid.getLocalBounds().getCentre();

    // "Yes" takes the titles from the file names and "OK" dismisses the order note.
    ui.answer ("Yes").answer ("OK"); // titles from the file names, the order note
    // The drop is delivered straight to the grid at its centre, as a drop from the desktop would
    // arrive.
    grid.filesDropped (dropped, position.x, position.y);
    pumpMessages (100);
    ASSERT_EQ (workspace().getProject().rows.size(), 1u);
    EXPECT_EQ (stateLine(), loadedState);

    // Naming the customer keeps the dropped song; the chosen one comes after it.
    StoredSettings::getInstance()->getProperties().setValue ("defaultpause", 150);
    ui.fillIn (demoCustomer, {}, "Ok").answer ("OK").fillIn ({}, 2, "Ok").chooseNext ({ songs[1] });
    ui.answer ("Yes").answer ("OK");
    click ("startButton");
    // The dropped song stays at rows[0] and the chosen one comes after it, with a row between
    // them.
    ASSERT_EQ (workspace().getProject().rows.size(), 3u);
    EXPECT_EQ (workspace().getProject().rows[0]->title, "First Song");
    EXPECT_EQ (workspace().getProject().rows[2]->title, "Second Song");
    EXPECT_EQ (stateLine(), loadedState);
    EXPECT_TRUE (ui.scriptFinished());
}
