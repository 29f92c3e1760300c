/*
 * Burns an enhanced CD, an audio session followed by a data session, onto the image drive. It
 * checks where the data session lands, that xorriso can read the ISO volume there, and that
 * copying the disc back takes only the audio session. genisoimage builds the volume and xorriso
 * extracts it, so both tools must be installed.
 */
#include "ddp/ISOfile.h"
#include "drive/CDCopier.h"
#include "drive/ImageDrive.h"
#include "drive/TestCDBurner.h"
#include "support/AudioFixtures.h"
#include "support/DriveDoubles.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

TEST (EnhancedCDImage, TheDataSessionGoesToTheNextWritableAddressAndReadsThereWithXorriso)
{
    TemporaryFolder temp;
    const auto tree = temp / "tree";
    (tree / "docs").createDirectory();
    // Seeded random content, so the extracted file can be compared byte for byte with what went
    // in.
    juce::MemoryBlock content (30000);
    juce::Random (11).fillBitsRandomly (content.getData(), content.getSize());
    (tree / "docs" / "booklet.bin").replaceWithData (content.getData(), content.getSize());
    const auto volume = temp / "volume.iso";
    expectToolSucceeds ({ "genisoimage", "-quiet", "-J", "-o", volume.getFullPathName(), tree.getFullPathName() });

    CDItem project;
    project.reset();
    project.rows = { fileRow (1, 1, makeCDTone (temp / "a.wav", 588 * 900), 900) };
    project.audioLeadOutMarker->length = CDDuration (11250);
    project.dataLeadInMarker->length = CDDuration (150);
    // The data row's length is the volume size in 2048-byte sectors.
    auto data = fileRow (2, 1, volume, (int) (volume.getSize() / 2048));
    project.dataRows = { data };
    project.layoutProject();

    const auto image = temp / "image";
    ImageDrive drive (image);
    RecordingView view;
    ScriptedInteraction ui;
    ui.answer ("OK");
    ASSERT_TRUE (TestCDBurner (project, ui).burn (drive, 0, view)) << ui.transcript().joinIntoString ("\n");
    EXPECT_TRUE (view.statuses.contains ("Writing _tempiso02_data.iso..."));

    // The audio session's 900 sectors, its lead-out, the next lead-in and the pregap.
    const auto nextWritable = 900 + 6750 + 4500 + 150;
    const auto session = image / ImageDrive::dataSessionName;
    ASSERT_TRUE (session.existsAsFile());
    // The session's volume is mastered to start at the next writable address: (900 + 6750 + 4500 +
    // 150) × 2048 = 12300 × 2048 bytes.
    EXPECT_EQ (ISOfile (session).masteredStart(), (juce::int64) nextWritable * 2048);

    // The drive's state file records two sessions and a closed disc, which matches the drive being
    // neither blank nor appendable.
    const auto state = juce::JSON::parse (image / ImageDrive::stateName);
    EXPECT_EQ ((int) state["sessions"], 2);
    EXPECT_FALSE ((bool) state["open"]);
    EXPECT_FALSE (drive.getMediumState().blank);
    EXPECT_FALSE (drive.getMediumState().appendable);

    // xorriso, told where the session lies, finds the file through the moved sector numbers.
    const auto extracted = temp / "extracted";
    // The displacement is the negative of the session's start sector, so sector numbers recorded
    // in the volume are shifted back to offsets within the session file.
    expectToolSucceeds ({ "xorriso", "-report_about", "SORRY", "-displacement", "-" + juce::String (nextWritable),
                          "-indev", session.getFullPathName(), "-osirrox", "on", "-extract", "/",
                          extracted.getFullPathName() });
    juce::MemoryBlock read;
    (extracted / "docs" / "booklet.bin").loadFileAsData (read);
    EXPECT_TRUE (read == content);

    // Copying the disc takes its audio session only.
    CDItem copy;
    copy.reset();
    RecordingView copyView;
    ScriptedInteraction copyUi;
    copyUi.answer ("OK");
    ASSERT_TRUE (CDCopier (copy, temp.get(), copyUi).copy (drive, 0, copyView));
    EXPECT_TRUE (copyView.statuses.contains ("Reading audio session..."));
    EXPECT_TRUE (copy.dataRows.empty());
    ASSERT_EQ (copy.rows.size(), 1u);
    // The single copied row keeps the audio session's 900 frames.
    EXPECT_EQ (copy.rows[0]->length.getTotalFrames(), 900);
}
