/*
 * Tests that DDPWriter turns a laid-out CDItem into a DDP fileset in a folder. Each test fills a
 * Disc with rows, lays it out and writes it. The ScriptedInteraction records every progress job
 * and message box. Results are checked against sox decodings, fixed-width control-file strings,
 * md5sum output or a deciphered copy. Failure and cancel cases check the shown message and that no
 * control files were written.
 */
#include "ddp/DDPWriter.h"
#include "support/ExternalTool.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// Builds runs of n spaces for the padded fixed-width fields in the expected control files.
std::string sp (int n) { return std::string ((size_t) n, ' '); }

// Frames are 4 bytes (16-bit stereo), so frame 40 * 588 = 23520 starts at byte 94080; the caller
// must keep the range inside the block.
juce::MemoryBlock slice (const juce::MemoryBlock& block, juce::int64 firstFrame, juce::int64 numFrames)
{
    return juce::MemoryBlock (static_cast<const char*> (block.getData()) + firstFrame * 4, (size_t) numFrames * 4);
}

struct Disc
{
    Disc() { project.reset(); }

    void add (RowPtr row) { project.rows.push_back (std::move (row)); }

    // Layout runs before writeDDP; the cancel test shows the writer may be constructed first, as
    // long as layout precedes writing.
    bool write (const juce::File& folder, const ControlFileCipher* cipher = nullptr, bool withCDText = false)
    {
        project.layoutProject();
        return DDPWriter (project, ui).writeDDP (folder, withCDText, cipher);
    }

    CDItem project;
    ScriptedInteraction ui;
};
} // namespace

// The trailing 10 of a file row appears as 10 sectors of silence before that source; a pause row
// gives 150 sectors, shortened by the frames the previous source carried into an unfinished
// sector.
TEST (DDPWriter, ImageHoldsTheSourcesAsSoxDecodesThemWithPausesOffsetsIndexPointsAndCarry)
{
    TemporaryFolder tmp;
    const auto a = makeCDTone (tmp / "a.wav", 44200);
    const auto b = makeTone (tmp / "b-mono.wav", 30000, "-r 44100 -c 1 -b 16");
    const auto c = makeTone (tmp / "c.flac", 50000, "-r 44100 -c 2 -b 16");
    const auto out = tmp / "out";
    out.createDirectory();

    Disc disc;
    disc.add (fileRow (1, 1, a, 75, 100, 10)); // 75 * 588 + 100 = 44200
    disc.add (pauseRow (2, 0, 150));           // follows a carry of 100
    disc.add (fileRow (2, 1, b, 51, 12, 10));  // 51 * 588 + 12 = 30000
    disc.add (pauseRow (3, 0, 150));
    disc.add (fileRow (3, 1, c, 40, 0, 10));     // an index point splits c after 40 frames
    disc.add (fileRow (3, 2, c, 45, 20, 0, 40)); // 40 * 588 + 45 * 588 + 20 = 50000
    ASSERT_TRUE (disc.write (out));
    // A successful write shows exactly one progress job and no message box.
    EXPECT_EQ (disc.ui.jobs.size(), 1u);
    EXPECT_EQ (disc.ui.jobs[0].title, "Please wait...");
    EXPECT_TRUE (disc.ui.boxes.empty());

    const auto soxA = soxCDAudio (a, tmp.get()), soxB = soxCDAudio (b, tmp.get()), soxC = soxCDAudio (c, tmp.get());
    // Mono b must come back as 30000 stereo frames of 4 bytes, or the expected image below would
    // be misaligned.
    ASSERT_EQ (soxB.getSize(), 30000u * 4);

    juce::MemoryBlock expected;
    // Traced: 150 lead-in sectors, then a's 10 sectors and 44200 frames, which leaves 100 frames
    // in a part sector, so the pause gives 150 * 588 - 100. c is split at frame 40 * 588 by the
    // index point, and its 85 * 588 + 20 frames end with 588 - 20 frames of padding.
    for (auto& part : { silenceBytes (150 * 588), silenceBytes (10 * 588), soxA, silenceBytes (150 * 588 - 100),
                        silenceBytes (10 * 588), soxB, silenceBytes (150 * 588 - 12), silenceBytes (10 * 588),
                        slice (soxC, 0, 40 * 588), slice (soxC, 40 * 588, 50000 - 40 * 588), silenceBytes (588 - 20) })
        expected.append (part.getData(), part.getSize());

    juce::MemoryBlock image;
    (out / "IMAGE.DAT").loadFileAsData (image);
    // The image must always end on a whole 2352-byte sector.
    EXPECT_EQ (image.getSize() % 2352, 0u);
    EXPECT_EQ (firstDifference (image, expected), -1)
        << "image " << image.getSize() << " bytes, expected " << expected.getSize();
}

// The expected audio comes from sox with -D, so no dither there; ours may differ by at most one
// 16-bit step, yet must differ often enough to show dither was applied.
TEST (DDPWriter, DeeperSourcesAreDitheredToWithinOneStepOfSox)
{
    TemporaryFolder tmp;
    const auto d = makeTone (tmp / "d.flac", 30000, "-r 44100 -c 2 -b 24");
    const auto e = makeTone (tmp / "e-mono.wav", 20000, "-r 44100 -c 1 -b 24");
    const auto out = tmp / "out";
    out.createDirectory();

    Disc disc;
    disc.add (fileRow (1, 1, d, 51, 12));
    disc.add (fileRow (2, 1, e, 34, 20)); // (20000 + 12) = 34 * 588 + 20
    ASSERT_TRUE (disc.write (out));

    const auto soxD = soxCDAudio (d, tmp.get(), { "-D" }), soxE = soxCDAudio (e, tmp.get(), { "-D" });
    juce::MemoryBlock expected;
    // Neither row has a trailing silence count, so d and e abut after the lead-in with no gap.
    for (auto& part : { silenceBytes (150 * 588), soxD, soxE, silenceBytes (588 - 20) })
        expected.append (part.getData(), part.getSize());

    juce::MemoryBlock image;
    (out / "IMAGE.DAT").loadFileAsData (image);
    ASSERT_EQ (image.getSize(), expected.getSize());

    const auto* ours = static_cast<const int16_t*> (image.getData());
    const auto* theirs = static_cast<const int16_t*> (expected.getData());
    int worst = 0, differing = 0;

    // Samples are compared as signed 16-bit values, so there are half as many of them as bytes.
    for (size_t i = 0; i < image.getSize() / 2; ++i)
    {
        const auto diff = std::abs ((int) ours[i] - (int) theirs[i]);
        worst = juce::jmax (worst, diff);
        differing += diff != 0 ? 1 : 0;
    }

    EXPECT_LE (worst, 1);
    EXPECT_GT (differing, 1000) << "24-bit audio must be dithered, not just rounded";
}

// 441000 frames is exactly 750 sectors, so the image is (150 + 10 + 750) * 2352 = 2140320 bytes,
// matching the 910 in the DDPMS map entry.
TEST (DDPWriter, ControlFilesOfATenSecondDiscAreByteExact)
{
    TemporaryFolder tmp;
    const auto ten = makeCDTone (tmp / "ten.wav", 441000);
    const auto out = tmp / "out";
    out.createDirectory();

    Disc disc;
    disc.project.mcn = "4006381333931";
    disc.project.firstRow->isrc = "USRC12400001";
    disc.add (fileRow (1, 1, ten, 750, 0, 10));
    ASSERT_TRUE (disc.write (out));

    EXPECT_EQ (fileNames (out), juce::StringArray ({ "DDPID", "DDPMS", "IMAGE.DAT", "MD5-Checksum.md5", "PQDESCR" }));
    EXPECT_EQ ((out / "IMAGE.DAT").getSize(), 2140320);

    const auto rest = sp (19);
    // Five 64-byte entries fill the 320 bytes named in DDPMS: one with the MCN, one with the ISRC,
    // one more for track 1 and two for AA.
    EXPECT_EQ (fileBytes (out / "PQDESCR"),
               "VVVS0000  00000001  " + sp (12) + "4006381333931" + rest + "VVVS0100  00000001  USRC12400001" + sp (13)
                   + rest + "VVVS0101  00020001  " + sp (12) + sp (13) + rest + "VVVSAA01  00121001  " + sp (12)
                   + sp (13) + rest + "VVVSAA01  00121001  " + sp (12) + sp (13) + rest);

    const auto tail = sp (4) + sp (8) + sp (9) + sp (15);
    EXPECT_EQ (fileBytes (out / "DDPMS"), "VVVMS0" + sp (8) + "00000320" + sp (8) + "PQ DESCR" + sp (2) + " " + " "
                                              + sp (4) + sp (4) + sp (4) + " " + sp (2) + sp (2) + sp (12) + "017"
                                              + "PQDESCR          " + " " + tail + "VVVMD0" + sp (8) + "00000910"
                                              + "00000000" + sp (8) + "DA" + "7" + "0" + sp (4) + "0150" + sp (4) + " "
                                              + sp (2) + sp (2) + sp (12) + "017" + "IMAGE.DAT        " + " " + tail);

    EXPECT_EQ (fileBytes (out / "DDPID"), "DDP 2.00"
                                          "4006381333931"
                                              + sp (8) + sp (8) + " " + sp (48) + " " + "CD" + sp (5) + sp (2)
                                              + sp (32));
}

// CD-Text is written only when requested; it then gets its own map entry ahead of PQDESCR and its
// own line in the checksum list.
TEST (DDPWriter, AFilesetWithCDTextNamesItInTheMapAndTheChecksumList)
{
    TemporaryFolder tmp;
    const auto out = tmp / "out";
    out.createDirectory();

    Disc disc;
    disc.add (fileRow (1, 1, makeCDTone (tmp / "one.wav", 44100), 75));
    disc.project.discTitle = "Hand Written";
    disc.project.rows[0]->title = "Only Track";
    ASSERT_TRUE (disc.write (out, nullptr, true));

    const auto cdTextBytes = (out / "CDTEXT.BIN").getSize();
    ASSERT_GT (cdTextBytes, 0);
    // Packs are 18 bytes each, so a size such as 18 * k + 1 is expected.
    EXPECT_EQ (cdTextBytes % 18, 1); // whole packs and the closing zero byte

    const auto tail = sp (4) + sp (8) + sp (9) + sp (15);
    // This map entry's size field is the CD-Text file size, zero-padded to 8 digits; the image
    // entry gives 225 sectors, 150 of lead-in plus 75 of audio.
    EXPECT_EQ (fileBytes (out / "DDPMS"),
               "VVVMS0" + sp (8) + juce::String (cdTextBytes).paddedLeft ('0', 8).toStdString() + sp (8) + "CDTEXT  "
                   + sp (2) + " " + " " + sp (4) + sp (4) + sp (4) + " " + "00" + sp (2) + sp (12) + "017"
                   + "CDTEXT.BIN       " + " " + tail + "VVVMS0" + sp (8) + "00000320" + sp (8) + "PQ DESCR" + sp (2)
                   + " " + " " + sp (4) + sp (4) + sp (4) + " " + sp (2) + sp (2) + sp (12) + "017"
                   + "PQDESCR          " + " " + tail + "VVVMD0" + sp (8) + "00000225" + "00000000" + sp (8) + "DA"
                   + "7" + "0" + sp (4) + "0150" + sp (4) + " " + sp (2) + sp (2) + sp (12) + "017"
                   + "IMAGE.DAT        " + " " + tail);

    // The list order is fixed: DDPID, DDPMS, PQDESCR, IMAGE.DAT, CDTEXT.BIN, each as "digest
    // *name" ending in CRLF.
    std::string list;
    for (auto* name : { "DDPID", "DDPMS", "PQDESCR", "IMAGE.DAT", "CDTEXT.BIN" })
        list += (md5sumOf (out / name) + " *" + name + "\r\n").toStdString();

    EXPECT_EQ (fileBytes (out / "MD5-Checksum.md5"), list);
}

TEST (DDPWriter, ChecksumListMatchesMd5sumInOrder)
{
    TemporaryFolder tmp;
    const auto out = tmp / "out";
    out.createDirectory();

    Disc disc;
    disc.add (fileRow (1, 1, makeCDTone (tmp / "a.wav", 30000), 51, 12));
    ASSERT_TRUE (disc.write (out));

    juce::ChildProcess md5sum;
    juce::StringArray arguments { "md5sum", "-b" };
    for (auto* name : { "DDPID", "DDPMS", "PQDESCR", "IMAGE.DAT" })
        arguments.add ((out / name).getFullPathName());
    ASSERT_TRUE (md5sum.start (arguments));
    juce::StringArray expected;
    // md5sum prints full paths; removing the folder prefix leaves bare names as in the written
    // list.
    expected.addLines (md5sum.readAllProcessOutput().replace (out.getFullPathName() + "/", ""));
    expected.removeEmptyStrings();

    // The written list uses CRLF after every line, including the last.
    EXPECT_EQ (fileBytes (out / "MD5-Checksum.md5"), (expected.joinIntoString ("\r\n") + "\r\n").toStdString());

    EXPECT_TRUE (md5sumAcceptsChecksumList (out));
}

// Two identical discs are written, one plain and one with a cipher, so each control file can be
// compared byte for byte after deciphering.
TEST (DDPWriter, EncipheredControlFilesDecipherToThePlainTextAndTheListKeepsPlainChecksums)
{
    TemporaryFolder tmp;
    const auto a = makeCDTone (tmp / "a.wav", 30000);
    const auto plainOut = tmp / "plain", cipheredOut = tmp / "ciphered";
    plainOut.createDirectory();
    cipheredOut.createDirectory();

    Disc plain, ciphered;
    plain.project.mcn = ciphered.project.mcn = "4006381333931";
    plain.add (fileRow (1, 1, a, 51, 12));
    ciphered.add (fileRow (1, 1, a, 51, 12));
    ControlFileCipher cipher;
    ASSERT_TRUE (plain.write (plainOut));
    ASSERT_TRUE (ciphered.write (cipheredOut, &cipher));

    for (auto* name : { "DDPID", "DDPMS", "PQDESCR" })
    {
        auto stored = fileBytes (cipheredOut / name);
        const auto expected = fileBytes (plainOut / name);
        ASSERT_EQ (stored.size(), expected.size()) << name;
        // Equal size but different bytes shows the cipher changes content without changing length.
        EXPECT_NE (stored, expected) << name << " must be stored enciphered";
        // Deciphers in place; the string then must equal the plain file.
        cipher.decipher (stored.data(), stored.size());
        EXPECT_EQ (stored, expected) << name;
    }

    // The checksum list is identical in both folders, so its digests are of the plain control
    // files, and IMAGE.DAT is never enciphered.
    EXPECT_EQ (fileBytes (cipheredOut / "MD5-Checksum.md5"), fileBytes (plainOut / "MD5-Checksum.md5"));
    EXPECT_EQ (fileBytes (cipheredOut / "IMAGE.DAT"), fileBytes (plainOut / "IMAGE.DAT"));
}

// Each case breaks one step: opening a source, creating the image file, or writing its data.
TEST (DDPWriter, FailuresShowTheJobsErrorAndWriteNoControlFiles)
{
    struct Case
    {
        const char* name;
        std::function<juce::File (const TemporaryFolder&)> target; ///< the folder to write into
        std::function<RowPtr (const TemporaryFolder&)> row;
        const char* text;
    };

    const std::vector<Case> cases {
        { "missing source", [] (auto& t) { return t / "out"; },
          [] (auto& t) { return fileRow (1, 1, t / "gone.wav", 300); }, "Error opening file gone.wav." },
        { "folder can't hold files",
          [] (auto& t) {
              (t / "blocked").replaceWithText ("a file, not a folder");
              // A plain file stands where the folder should be, so creating the image inside it
              // fails.
              return t / "blocked";
          },
          [] (auto& t) { return fileRow (1, 1, makeCDTone (t / "a.wav", 30000), 51, 12); }, "Error creating file." },
        { "disk full",
          [] (auto& t) {
              // Writes to /dev/full always fail for lack of space, so linking IMAGE.DAT to it
              // makes the data write fail after the file opens.
              juce::File ("/dev/full").createSymbolicLink (t / "out" / "IMAGE.DAT", true);
              return t / "out";
          },
          [] (auto& t) { return fileRow (1, 1, makeCDTone (t / "a.wav", 30000), 51, 12); }, "Error writing data." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder tmp;
        (tmp / "out").createDirectory();
        Disc disc;
        disc.add (c.row (tmp));
        // Answering OK dismisses the error box the writer raises; the transcript records it as
        // "title|text".
        disc.ui.answer ("OK");

        const auto folder = c.target (tmp);
        EXPECT_FALSE (disc.write (folder));
        EXPECT_EQ (disc.ui.transcript(), juce::StringArray ({ juce::String ("Error|") + c.text }));
        // Whichever step fails, PQDESCR and the checksum list must not exist in the out folder.
        EXPECT_FALSE ((tmp / "out" / "PQDESCR").exists());
        EXPECT_FALSE ((tmp / "out" / "MD5-Checksum.md5").exists());
    }
}

TEST (DDPWriter, CancelShowsUserAbortAndLeavesThePartialImageWithoutControlFiles)
{
    TemporaryFolder tmp;
    const auto out = tmp / "out";
    out.createDirectory();

    Disc disc;
    disc.add (fileRow (1, 1, makeCDTone (tmp / "a.wav", 44100), 75));
    disc.add (fileRow (2, 1, makeCDTone (tmp / "b.wav", 44100), 75));
    // The scripted UI cancels the next job after 3 of its steps and answers OK to the box that
    // follows.
    disc.ui.cancelNextJobAfter (3).answer ("OK");

    DDPWriter writer (disc.project, disc.ui);
    disc.project.layoutProject();
    EXPECT_FALSE (writer.writeDDP (out, false, nullptr));

    EXPECT_EQ (disc.ui.transcript(), juce::StringArray ({ "Ready|User abort." }));
    // The last error text differs from the one shown to the user.
    EXPECT_EQ (writer.getLastError(), "Process interrupted.");
    EXPECT_TRUE ((out / "IMAGE.DAT").existsAsFile());
    // Smaller than the full 300 sectors (150 lead-in plus 75 for each track), so writing stopped
    // before the end.
    EXPECT_LT ((out / "IMAGE.DAT").getSize(), (150 + 75 + 75) * 2352);
    EXPECT_EQ (fileNames (out), juce::StringArray ({ "IMAGE.DAT" }));
}
