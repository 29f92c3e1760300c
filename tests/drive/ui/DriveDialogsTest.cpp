/*
 * Drives the burn and copy dialogs as a user would. Child components are found by name, buttons
 * are clicked through triggerClick, and the message loop is pumped so that the dialog's callbacks
 * and its background job's updates run. The tests cover a machine with no drive or no writing
 * engine, a full burn then copy through the image drive, stopping a write with Exit, a failing
 * read, and destroying a dialog while its job still has a box to show. DriveDouble hooks block the
 * job on a WaitableEvent so the test can inspect the dialog mid-job.
 */
#include "drive/ui/AudioBurnerDialog.h"
#include "drive/ui/DriveDialogFactory.h"
#include "drive/ui/RipperDialog.h"
#include "gui_support/GuiTestSupport.h"
#include "support/AudioFixtures.h"
#include "support/DriveDoubles.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// The box a successful burn ends with.
const juce::String readyText = "Test CD is ready!|Before proceeding to Step 3, Upload, please listen through the "
                               "entire test CD carefully.";

/** The dialog in a modal window, as the workflow hosts it. */
struct HostedDialog
{
    // The window shows the dialog without owning it, and the destructor clears the content, so the
    // dialog is deleted only by the test that owns it.
    HostedDialog (juce::Component& content, const juce::String& title)
        : window (title, juce::Colour (0xfff0f0f0), true, true)
    {
        window.setContentNonOwned (&content, true);
        window.centreWithSize (430, 440);
        window.setVisible (true);
        // enterModalState(false) makes the window modal without bringing it to front; closed()
        // treats the end of modality as the dialog closing.
        window.enterModalState (false);
        pumpMessages();
    }

    ~HostedDialog() { window.clearContentComponent(); }

    bool closed() const { return ! window.isCurrentlyModal(); }

    juce::DialogWindow window;
};

juce::String statusOf (juce::Component& dialog) { return findChild<juce::TextEditor> (dialog, "status").getText(); }

bool startEnabled (juce::Component& dialog) { return findChild<juce::TextButton> (dialog, "start").isEnabled(); }

// Pumps messages after the click, so any work the button posts to the message thread runs before
// the next check.
void click (juce::Component& dialog, const juce::String& id)
{
    findChild<juce::TextButton> (dialog, id).triggerClick();
    pumpMessages();
}

/** Writes a picture of the dialog when VANTRELL_SCREENSHOT_DIR names a folder. */
void screenshot (juce::Component& dialog, const juce::String& name)
{
    // With the variable unset nothing is written; otherwise an existing picture of the same name
    // is replaced.
    if (const auto* screens = std::getenv ("VANTRELL_SCREENSHOT_DIR"))
    {
        const auto image = dialog.createComponentSnapshot (dialog.getLocalBounds());
        const auto file = juce::File (screens).getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

/** A catalogue of one drive double, set up afresh by setUp whenever the dialog opens it. */
CatalogueDouble oneDrive (std::function<void (DriveDouble&)> setUp)
{
    CatalogueDouble catalogue;
    catalogue.entries.add ({ "(/dev/sr9) - Test Writer", "/dev/sr9" });
    // The lambda copies setUp, so the catalogue stays usable after oneDrive returns; each open
    // builds a new DriveDouble and runs setUp on it.
    catalogue.open = [setUp] (const juce::String&) {
        auto drive = std::make_unique<DriveDouble>();
        setUp (*drive);
        return std::unique_ptr<DiscDrive> (std::move (drive));
    };
    return catalogue;
}
} // namespace

TEST (DriveDialogs, WithoutDrivesOrEngineTheDialogsSaySoAndOfferOnlyExit)
{
    CDItem project;
    project.reset();
    TemporaryFolder temp;

    // This machine has no optical drive: with the image drive switched off, nothing is listed.
    SystemDriveCatalogue noImageDrive { juce::File() };
    CatalogueDouble noEngine;
    // A catalogue double whose initialisation fails.
    noEngine.initialises = false;

    struct Case
    {
        const char* name;
        DriveCatalogue& catalogue;
        const char* transcript;
    };

    for (auto& c : { Case { "no drives", noImageDrive, "Error!|No CD/DVD/BD devices are available." },
                     Case { "no engine", noEngine, "Error!|Unable to initialize CD writing engine." } })
    {
        SCOPED_TRACE (c.name);
        ScriptedInteraction ui;
        // Two answers, one per dialog: each dialog reports the problem when it is constructed, so
        // the transcript holds the same line twice.
        ui.answer ("OK").answer ("OK");
        AudioBurnerDialog burner (project, c.catalogue, ui);
        RipperDialog ripper (project, temp.get(), c.catalogue, ui);

        EXPECT_EQ (ui.transcript().joinIntoString ("\n"), juce::String (c.transcript) + "\n" + c.transcript);

        // Neither dialog can start, both can be left, and both device lists are empty.
        for (juce::Component* dialog : { (juce::Component*) &burner, (juce::Component*) &ripper })
        {
            EXPECT_FALSE (startEnabled (*dialog));
            EXPECT_TRUE (findChild<juce::TextButton> (*dialog, "exit").isEnabled());
            EXPECT_EQ (findChild<juce::ComboBox> (*dialog, "deviceList").getNumItems(), 0);
        }
    }
}

TEST (DriveDialogs, BurningAndCopyingThroughTheDialogsOnTheImageDrive)
{
    TemporaryFolder temp;
    CDItem project;
    project.reset();
    project.discTitle = "Through the Dialogs";
    // A 150-frame pause comes before each track; b.wav has 588 × 400 + 7 samples, 7 more than its
    // 400 sectors.
    project.rows = { pauseRow (1, 0, 150), fileRow (1, 1, makeCDTone (temp / "a.wav", 588 * 600), 600),
                     pauseRow (2, 0, 150), fileRow (2, 1, makeCDTone (temp / "b.wav", 588 * 400 + 7), 400, 7) };
    project.rows[1]->title = "First";
    project.rows[3]->title = "Second";
    project.layoutProject();

    ScriptedInteraction ui;
    // The catalogue's image drive uses temp/image, which holds nothing yet and so reads as a blank
    // disc.
    DriveDialogFactory factory (ui, std::make_unique<SystemDriveCatalogue> (temp / "image"));

    // An empty folder is a blank disc: it can be burnt, not copied.
    {
        // The copy dialog is destroyed at the end of this block, before the burn dialog is
        // created.
        auto ripper = factory.createCopyDialog (project, temp.get());
        EXPECT_EQ (findChild<juce::ComboBox> (*ripper, "deviceList").getText(), "Disc image (folder)");
        EXPECT_EQ (statusOf (*ripper), "80 min free (a blank disc)");
        EXPECT_FALSE (startEnabled (*ripper));
    }

    {
        auto burner = factory.createBurnDialog (project);
        HostedDialog host (*burner, "Burn CD");
        EXPECT_EQ (statusOf (*burner), "80 min free (a blank disc)");
        // The speed field shows 0.0 x before any burn.
        EXPECT_EQ (findChild<juce::TextEditor> (*burner, "speed").getText(), "0.0 x");
        ASSERT_TRUE (startEnabled (*burner));
        screenshot (*burner, "burner-idle");

        // One answer for the ready box; the hosted burn closes its window when done, within 60
        // seconds.
        ui.answer ("OK");
        click (*burner, "start");
        ASSERT_TRUE (pumpUntil ([&] { return host.closed(); }, 60000)) << statusOf (*burner);
        EXPECT_EQ (ui.transcript(), juce::StringArray (readyText));
    }

    CDItem copy;
    copy.reset();
    auto ripper = factory.createCopyDialog (copy, temp.get());
    HostedDialog host (*ripper, "Copy CD");
    // After the burn, the image folder reads as a disc with data, so the copy can start.
    EXPECT_EQ (statusOf (*ripper), "Disc contains data");
    ASSERT_TRUE (startEnabled (*ripper));
    screenshot (*ripper, "ripper-idle");

    click (*ripper, "start");
    ASSERT_TRUE (pumpUntil ([&] { return host.closed(); }, 60000)) << statusOf (*ripper);
    EXPECT_TRUE (factory.discCopied (*ripper));
    // The transcript still holds only the burn's box, so a successful copy adds none.
    EXPECT_EQ (ui.transcript(), juce::StringArray (readyText));

    // The copy is laid out before comparing, so its rows line up with the original's.
    copy.layoutProject();
    ASSERT_EQ (copy.rowCount(), project.rowCount());
    EXPECT_EQ (copy.discTitle, "Through the Dialogs");
    EXPECT_EQ (copy.rows[1]->title, "First");
    EXPECT_EQ (copy.rows[3]->title, "Second");
    // b.wav's 400 sectors and 7 samples come back as 401 frames: the partial sector is read as a
    // whole one.
    EXPECT_EQ (copy.rows[3]->length.getTotalFrames(), 401);
}

TEST (DriveDialogs, ExitDuringTheWriteStopsItAndTheDialogStaysUntilASecondExit)
{
    TemporaryFolder temp;
    CDItem project;
    project.reset();
    project.rows = { fileRow (1, 1, makeCDTone (temp / "a.wav", 588 * 300), 300) };
    project.layoutProject();

    // Manual-reset events: writing tells the test the double's write has begun, and release lets
    // it finish; each wait gives up after 30 seconds.
    juce::WaitableEvent writing { true }, release { true };
    auto catalogue = oneDrive ([&] (DriveDouble& drive) {
        drive.duringWrite = [&] {
            writing.signal();
            release.wait (30000);
        };
    });

    ScriptedInteraction ui;
    AudioBurnerDialog burner (project, catalogue, ui);
    HostedDialog host (burner, "Burn CD");
    EXPECT_EQ (statusOf (burner), "79 min free (a blank disc)");

    click (burner, "start");
    // wait(0) only polls, so pumpUntil keeps the message loop running while the job thread reaches
    // the write.
    ASSERT_TRUE (pumpUntil ([&] { return writing.wait (0); }, 30000));
    pumpUntil ([&] { return statusOf (burner) == "Writing..."; });
    // While the job runs, Start and the device list are disabled and only Exit stays enabled.
    EXPECT_FALSE (startEnabled (burner));
    EXPECT_FALSE (findChild<juce::ComboBox> (burner, "deviceList").isEnabled());
    EXPECT_TRUE (findChild<juce::TextButton> (burner, "exit").isEnabled());
    screenshot (burner, "burner-working");

    ui.answer ("OK");
    // Exit during the write stops the job rather than closing the dialog; releasing the blocked
    // write afterwards lets the job end.
    click (burner, "exit");
    release.signal();
    ASSERT_TRUE (pumpUntil ([&] { return burner.isIdle(); }, 30000));
    pumpMessages (200);

    // The stopped write ends with the double's device error, answered by the queued "OK".
    EXPECT_EQ (ui.transcript(), juce::StringArray ("Error!|Device error:\nThe drive said no."));
    // After the error the dialog stays open and Start is enabled again; only a second Exit closes
    // it.
    EXPECT_FALSE (host.closed());
    EXPECT_TRUE (startEnabled (burner));
    screenshot (burner, "burner-after-error");

    click (burner, "exit");
    EXPECT_TRUE (host.closed());
}

TEST (DriveDialogs, AFailingReadEndsTheCopyWithItsMessagesAndClosesTheWindow)
{
    TemporaryFolder temp;
    juce::WaitableEvent reading { true }, release { true };
    auto catalogue = oneDrive ([&] (DriveDouble& drive) {
        // A non-blank disc with one 300-sector track, whose read fails at sector 260 after the
        // read hook has let the test watch the dialog at work.
        drive.medium.blank = false;
        drive.medium.freeBlocks = 0;
        drive.layout = DiscSessionLayout { {}, { { 0, 0, 299, {}, {} } } };
        drive.failReadAtSector = 260;
        drive.duringRead = [&] {
            reading.signal();
            release.wait (30000);
        };
    });

    CDItem project;
    project.reset();
    ScriptedInteraction ui;
    RipperDialog ripper (project, temp.get(), catalogue, ui);
    HostedDialog host (ripper, "Copy CD");
    EXPECT_EQ (statusOf (ripper), "Disc contains data");

    click (ripper, "start");
    ASSERT_TRUE (pumpUntil ([&] { return reading.wait (0); }, 30000));
    pumpUntil ([&] { return statusOf (ripper) == "Reading audio..."; });
    screenshot (ripper, "ripper-working");

    // Two answers for the two boxes; the window closes by itself once the copy fails.
    ui.answer ("OK").answer ("OK");
    release.signal();
    ASSERT_TRUE (pumpUntil ([&] { return host.closed(); }, 30000));
    screenshot (ripper, "ripper-after-error");

    EXPECT_EQ (ui.transcript().joinIntoString ("\n"),
               "Error!|Reading CD audio failed.\nError!|Device error:\nThe drive said no.");
    EXPECT_FALSE (ripper.discCopied());
    // A failed copy reports no disc copied and leaves the project without rows.
    EXPECT_TRUE (project.rows.empty());
}

TEST (DriveDialogs, ClosingTheDialogWhileItsJobWaitsForAnAnswerEndsTheJobWithoutTheBox)
{
    TemporaryFolder temp;
    CDItem project;
    project.reset();
    project.rows = { fileRow (1, 1, makeCDTone (temp / "a.wav", 588 * 100), 100) };
    project.layoutProject();

    juce::WaitableEvent writing { true }, proceed { true };
    auto catalogue = oneDrive ([&] (DriveDouble& drive) {
        drive.writeSucceeds = false;
        drive.duringWrite = [&] {
            writing.signal();
            proceed.wait (30000);
        };
    });

    ScriptedInteraction ui;
    // The dialog is not hosted in a window, and no answer is queued.
    auto burner = std::make_unique<AudioBurnerDialog> (project, catalogue, ui);
    click (*burner, "start");
    ASSERT_TRUE (pumpUntil ([&] { return writing.wait (0); }, 30000));

    // The message loop is not run from here on: the job's error box waits for it.
    proceed.signal();
    // The dialog is destroyed while the failing write's error box is still waiting for the message
    // loop; pumping afterwards must not bring the box up.
    burner.reset();
    pumpMessages (200);

    // No box reached the interaction; any that did are printed.
    EXPECT_TRUE (ui.boxes.empty()) << ui.transcript().joinIntoString ("\n");
}
