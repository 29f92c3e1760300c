/*
 * Exercises the real OpticalDrive backend and the system drive catalogue on a machine with no
 * optical drive. Drive searches come back empty, and opening a missing device or a relative image
 * folder yields nullptr. A plain file opened as a drive fails every query with a "Device error:"
 * text, which the copier passes on in its second box.
 */
#include "drive/CDCopier.h"
#include "drive/DriveCatalogue.h"
#include "drive/OpticalDrive.h"
#include "support/DriveDoubles.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

// This machine has no optical drive: the real backends are exercised as far as that allows.

TEST (OpticalDrive, WithoutADriveTheBackendsFindNoneAndOpenNone)
{
    ASSERT_TRUE (OpticalDrive::initialiseLibrary());
    EXPECT_TRUE (OpticalDrive::findDrives (true).isEmpty());
    EXPECT_TRUE (OpticalDrive::findDrives (false).isEmpty());

    // An empty File turns the image drive off, so the catalogue has nothing to list.
    SystemDriveCatalogue catalogue { juce::File() };
    ASSERT_TRUE (catalogue.initialise());
    EXPECT_TRUE (catalogue.listDrives (DrivePurpose::burning).isEmpty());
    EXPECT_TRUE (catalogue.listDrives (DrivePurpose::copying).isEmpty());
    EXPECT_EQ (catalogue.openDrive ("/dev/no-such-drive"), nullptr);
    // An image path that is relative opens nothing either.
    EXPECT_EQ (catalogue.openDrive ("image:relative/folder"), nullptr);
}

TEST (OpticalDrive, AFileThatIsNoDriveFailsEveryRoleWithAReason)
{
    TemporaryFolder temp;
    const auto notADrive = temp / "sr0";
    notADrive.replaceWithText ("not a drive");
    OpticalDrive drive (notADrive.getFullPathName());

    EXPECT_FALSE (drive.getMediumState().present);
    EXPECT_TRUE (drive.getLastError().startsWith ("Device error:\n")) << drive.getLastError();
    // -1 is the failure value for both the session count and the next writable address.
    EXPECT_EQ (drive.getSessionCount(), -1);
    EXPECT_EQ (drive.getNextWritableAddress(), -1);
    EXPECT_FALSE (drive.readFirstSessionLayout().has_value());
    EXPECT_NE (drive.getLastError(), "");

    CDItem project;
    project.reset();
    project.discTitle = "reset by the failure";
    ScriptedInteraction ui;
    // Two answers: one for the session-info error and one for the device error after it.
    ui.answer ("OK").answer ("OK");
    RecordingView view;
    EXPECT_FALSE (CDCopier (project, temp.get(), ui).copy (drive, 0, view));
    ASSERT_EQ (ui.boxes.size(), 2u);
    EXPECT_EQ (ui.transcript()[0], "Error!|Could not read session info.");
    EXPECT_TRUE (ui.boxes[1].text.startsWith ("Device error:\n")) << ui.boxes[1].text;
    // The failure clears the project, emptying the title set above.
    EXPECT_TRUE (project.discTitle.isEmpty());
}
