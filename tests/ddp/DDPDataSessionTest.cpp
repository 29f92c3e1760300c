/*
 * Tests writing and reading an Enhanced CD whose second session is an ISO 9660 volume made by
 * genisoimage. DDPWriter must write the audio and data images as IMAGE01.DAT and IMAGE02.DAT and
 * move the volume's sector numbers to the data track's disc address, unless it was mastered there.
 * It must also describe both sessions in DDPMS and PQDESCR. DDPReader must read that back into the
 * same layout, and a second write from the read project must give identical files, with isoinfo as
 * an outside check of the moved volume.
 */
#include "ddp/DDPReader.h"
#include "ddp/DDPWriter.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
std::string sp (int n) { return std::string ((size_t) n, ' '); }

/** A small tree with a file of random bytes, mastered by genisoimage, for `start` when given. */
juce::File masterVolume (const juce::File& folder, const juce::String& name, int start, juce::MemoryBlock& content)
{
    // The fixed seed 7 makes the content the same on every run, so the extracted file can be
    // compared with it byte for byte.
    const auto tree = folder / "tree";
    (tree / "a").createDirectory();
    content.setSize (10000);
    juce::Random (7).fillBitsRandomly (content.getData(), content.getSize());
    (tree / "a" / "data.bin").replaceWithData (content.getData(), content.getSize());

    juce::StringArray arguments { "genisoimage", "-quiet", "-J" };
    // With -C the volume is mastered to begin at sector start; without it, its sector numbers
    // count from zero.
    if (start > 0)
        arguments.addArray ({ "-C", "0," + juce::String (start) });
    arguments.addArray ({ "-o", (folder / name).getFullPathName(), tree.getFullPathName() });
    expectToolSucceeds (arguments);
    return folder / name;
}

/** The file as isoinfo reads it from an image whose volume lies at sector `start` of the disc:
    an independent check that every sector number was moved there. */
juce::MemoryBlock extractWithIsoinfo (const juce::File& image, int start, const juce::File& scratch)
{
    const auto out = scratch / "extracted.bin";
    expectToolSucceeds ({ "sh", "-c",
                          ("isoinfo -J -N " + juce::String (start) + " -i '" + image.getFullPathName()
                           + "' -x /a/data.bin > '" + out.getFullPathName() + "'")
                              .toRawUTF8() });
    juce::MemoryBlock block;
    out.loadFileAsData (block);
    return block;
}

// One 400-frame audio track after row 0, an audio lead-out of 11250 frames and a data lead-in of
// 150, then the volume as track 2 with one frame per 2048-byte sector; layoutProject puts the data
// track at 150 + 400 + 11250 + 150 = 11950.
struct EnhancedCD
{
    EnhancedCD (const juce::File& folder, const juce::File& volume)
    {
        project.reset();
        project.mcn = "4006381333931";
        project.rows = { fileRow (1, 1, makeCDTone (folder / "a.wav", 588 * 400), 400) };
        project.audioLeadOutMarker->length = CDDuration (11250);
        project.dataLeadInMarker->length = CDDuration (150);

        auto data = fileRow (2, 1, volume, (int) (volume.getSize() / 2048));
        data->isrc = {};
        project.dataRows = { data };
        project.layoutProject();
    }

    CDItem project;
};
} // namespace

TEST (DDPDataSession, WritesBothImagesMovesTheVolumeToItsDiscAddressAndReadsBack)
{
    TemporaryFolder tmp;
    juce::MemoryBlock content;
    const auto volume = masterVolume (tmp.get(), "vol.iso", 0, content);
    EnhancedCD disc (tmp.get(), volume);
    const auto dataStart = disc.project.dataRows[0]->start.getTotalFrames();
    ASSERT_EQ (dataStart, 150 + 400 + 11250 + 150);
    const auto sectors = (int) (volume.getSize() / 2048);
    ASSERT_EQ (sectors, 187); // the disc times below count on it

    const auto out = tmp / "out";
    out.createDirectory();
    ScriptedInteraction ui;
    ASSERT_TRUE (DDPWriter (disc.project, ui).writeDDP (out, false, nullptr));

    // With a data session the audio image is named IMAGE01.DAT and no IMAGE.DAT is written.
    // Isoinfo, reading the data image as if it lay at 11950, finds the original file only if every
    // sector number was moved.
    EXPECT_TRUE ((out / "IMAGE01.DAT").existsAsFile());
    EXPECT_FALSE ((out / "IMAGE.DAT").exists());
    EXPECT_EQ ((out / "IMAGE02.DAT").getSize(), volume.getSize());
    EXPECT_EQ (extractWithIsoinfo (out / "IMAGE02.DAT", dataStart, tmp.get()), content);

    EXPECT_EQ (fileBytes (out / "DDPID").substr (86, 3), "OCD");

    const auto map = fileBytes (out / "DDPMS");
    // Three 128-byte entries, the third for the data image: 187 sits in the length field at offset
    // 14, 11950 in the start field at 22, the name at 74 after its length 017, and the S at 91
    // marks the new session.
    ASSERT_EQ (map.size(), 3u * 128);
    EXPECT_EQ (map.substr (256), "VVVMD0" + sp (8) + juce::String (sectors).paddedLeft ('0', 8).toStdString()
                                     + juce::String (dataStart).paddedLeft ('0', 8).toStdString() + sp (8) + "10" + "0"
                                     + "0" + sp (4) + " 150" + sp (4) + " " + sp (2) + sp (2) + sp (12) + "017"
                                     + "IMAGE02.DAT      " + "S" + sp (4 + 8 + 9 + 15));
    EXPECT_EQ (map.substr (128 + 74, 17), "IMAGE01.DAT      ");

    const auto pq = fileBytes (out / "PQDESCR");
    // Eight 64-byte PQ entries; the fifth to eighth belong to the data session.
    ASSERT_EQ (pq.size(), 8u * 64);
    // The data lead-in at frame 11800 (2:37:25), the data track at 11950 (2:39:25), its end at
    // 11950 + 187 = 12137 (2:41:62).
    EXPECT_EQ (pq.substr (4 * 64, 18), "VVVS0000  02372541");
    EXPECT_EQ (pq.substr (5 * 64, 18), "VVVS0201  02392541");
    EXPECT_EQ (pq.substr (6 * 64, 18), "VVVSAA01  02416241");
    EXPECT_EQ (pq.substr (7 * 64, 18), "VVVSAA01  02416241");

    // Read back: the same session layout, rows pointing into the two images.
    CDItem read;
    read.reset();
    ScriptedInteraction readUi;
    ASSERT_TRUE (DDPReader (read, readUi).readDDP (nullptr, out));
    EXPECT_TRUE (readUi.boxes.empty()) << readUi.transcript().joinIntoString ("\n");
    read.layoutProject();

    ASSERT_EQ (read.dataRows.size(), 1u);
    EXPECT_EQ (read.dataRows[0]->fileName, "IMAGE02.DAT");
    EXPECT_EQ (read.dataRows[0]->fileOffset.getTotalFrames(), 0);
    EXPECT_EQ (read.dataRows[0]->length.getTotalFrames(), sectors);
    EXPECT_EQ (read.dataRows[0]->start.getTotalFrames(), dataStart);
    EXPECT_EQ (read.audioLeadOutMarker->length.getTotalFrames(), 11250);
    EXPECT_EQ (read.dataLeadInMarker->length.getTotalFrames(), 150);
    EXPECT_EQ (read.rows[0]->fileName, "IMAGE01.DAT");
    EXPECT_EQ (read.endMarker->start.getTotalFrames(), disc.project.endMarker->start.getTotalFrames());

    // Written again from what was read, the volume is already where it belongs: same bytes.
    const auto again = tmp / "again";
    again.createDirectory();
    // Rewriting from the read project checks that every field the writer needs survived the read,
    // control files and checksum list included.
    ASSERT_TRUE (DDPWriter (read, readUi).writeDDP (again, false, nullptr));

    for (auto* name : { "IMAGE01.DAT", "IMAGE02.DAT", "PQDESCR", "DDPMS", "DDPID", "MD5-Checksum.md5" })
        EXPECT_TRUE (fileBytes (out / name) == fileBytes (again / name)) << name;
}

TEST (DDPDataSession, AVolumeMasteredForItsAddressIsCopiedUnchanged)
{
    TemporaryFolder tmp;
    juce::MemoryBlock content;
    const auto start = 150 + 400 + 11250 + 150;
    const auto volume = masterVolume (tmp.get(), "vol.iso", start, content);
    EnhancedCD disc (tmp.get(), volume);
    // Mastered with -C at 11950, the volume's sector numbers already fit the data track, so
    // IMAGE02.DAT must equal the source byte for byte.
    ASSERT_EQ (disc.project.dataRows[0]->start.getTotalFrames(), start);

    const auto out = tmp / "out";
    out.createDirectory();
    ScriptedInteraction ui;
    ASSERT_TRUE (DDPWriter (disc.project, ui).writeDDP (out, false, nullptr));

    EXPECT_TRUE (fileBytes (out / "IMAGE02.DAT") == fileBytes (volume));
    EXPECT_EQ (extractWithIsoinfo (out / "IMAGE02.DAT", start, tmp.get()), content);
}

TEST (DDPDataSession, AFileWithoutAVolumeFailsTheJob)
{
    TemporaryFolder tmp;
    // 400 sectors of seeded random bytes, with no volume the writer could recognise.
    juce::MemoryBlock noise (400 * 2048);
    juce::Random (5).fillBitsRandomly (noise.getData(), noise.getSize());
    (tmp / "noise.iso").replaceWithData (noise.getData(), noise.getSize());
    EnhancedCD disc (tmp.get(), tmp / "noise.iso");

    const auto out = tmp / "out";
    out.createDirectory();
    ScriptedInteraction ui;
    // One queued answer dismisses the single error box the writer is expected to raise.
    ui.answer ("OK");
    EXPECT_FALSE (DDPWriter (disc.project, ui).writeDDP (out, false, nullptr));
    EXPECT_EQ (ui.transcript(), juce::StringArray ("Error|noise.iso is not a valid ISO file."));
    // PQDESCR is absent, so the job stopped before writing it.
    EXPECT_FALSE ((out / "PQDESCR").exists());
}
