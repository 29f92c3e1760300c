/*
 * Tests DDPReader on filesets from three kinds of source. DDPWriter makes some from a mixed-source
 * project with CD-Text, plain and enciphered, and their rows and rewritten files are compared. One
 * is written byte by byte with intact or damaged CD-Text. FilesetBuilder makes small ones, each
 * damaged in one way so that one known box appears. ScriptedInteraction answers the expected boxes
 * and records their text for comparison. Further cases cover a data session, layouts other tools
 * write and control files enciphered one at a time.
 */
#include "ddp/CDTextFile.h"
#include "ddp/DDPReader.h"
#include "ddp/DDPRecords.h"
#include "ddp/DDPWriter.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
using Kind = ddp::MapEntry::Kind;

/** A plain fileset assembled entry by entry, so that a test can damage exactly one thing. */
struct FilesetBuilder
{
    // An identifier record without an MCN; the MCN case replaces it.
    std::string id = ddp::identifierRecord ({}, false);
    std::vector<ddp::MapEntry> map;
    std::vector<ddp::PQEntry> pq;
    std::map<juce::String, juce::int64> files; ///< file name -> size in bytes (zeros)

    /** One track of 10 frames in IMAGE.DAT: the smallest fileset the reader accepts. */
    static FilesetBuilder oneTrack()
    {
        FilesetBuilder b;
        // The PQ stream's map length, 4 * 64, must match the four 64-byte PQ entries or the reader
        // warns, so damage that changes the entry count also resets it.
        b.map = { { Kind::pqDescriptor, 4 * 64, 0, {} }, { Kind::audioImage, 10, 0, "IMAGE.DAT" } };
        // Lead-in 00/00, track 01 index 01 at 0 and the lead-out AA twice at 10, so track 1 spans
        // the ten frames of IMAGE.DAT.
        b.pq = { { "00", "00", CDDuration (0), false, {}, {} },
                 { "01", "01", CDDuration (0), false, {}, {} },
                 { "AA", "01", CDDuration (10), false, {}, {} },
                 { "AA", "01", CDDuration (10), false, {}, {} } };
        b.files = { { "IMAGE.DAT", 10 * 2352 } };
        return b;
    }

    std::string mapText() const
    {
        std::string text;
        for (auto& e : map)
            text += ddp::mapEntry (e);
        return text;
    }

    std::string pqText() const
    {
        std::string text;
        for (auto& e : pq)
            text += ddp::pqEntry (e);
        return text;
    }

    // Writes each control file plain and each listed file as zeros of its size; a case damages the
    // builder before this call or the folder after it.
    void writeTo (const juce::File& folder) const
    {
        (folder / "DDPID").replaceWithData (id.data(), id.size());
        const auto m = mapText(), p = pqText();
        (folder / "DDPMS").replaceWithData (m.data(), m.size());
        (folder / "PQDESCR").replaceWithData (p.data(), p.size());

        for (auto& [name, size] : files)
        {
            juce::MemoryBlock zeros ((size_t) size, true);
            (folder / name).replaceWithData (zeros.getData(), zeros.getSize());
        }
    }
};

/** Patches bytes of one map entry's text. */
std::string patched (std::string text, size_t offset, const std::string& bytes)
{
    // Overwrites bytes.size() bytes in place, so the text keeps its length and later entries keep
    // their 128-byte positions.
    text.replace (offset, bytes.size(), bytes);
    return text;
}

struct ReadResult
{
    bool ok = false;
    juce::StringArray transcript;
    CDItem project;
};

// Queues one OK per expected box so each box the reader raises gets an answer; the transcript then
// shows what was raised.
std::unique_ptr<ReadResult> readFolder (const juce::File& folder, const ControlFileCipher* cipher, int boxesToAnswer)
{
    auto result = std::make_unique<ReadResult>();
    result->project.reset();
    ScriptedInteraction ui;

    for (int i = 0; i < boxesToAnswer; ++i)
        ui.answer ("OK");

    result->ok = DDPReader (result->project, ui).readDDP (cipher, folder);
    result->transcript = ui.transcript();
    return result;
}

/** What a row looks like for comparisons: everything the fileset carries. */
std::string describe (const IndexItem& r)
{
    // Every carried field goes into one string, so a mismatch between two vectors of these shows
    // which row and field differ.
    return (juce::String (r.track) + "/" + juce::String (r.index) + " start " + juce::String (r.start.getTotalFrames())
            + " len " + juce::String (r.length.getTotalFrames()) + " off " + juce::String (r.indexOffset) + " carry "
            + juce::String (r.carrySamples) + " at " + r.fileName + ":" + juce::String (r.fileOffset.getTotalFrames())
            + " isrc " + r.isrc + " title " + r.title + " performer " + r.performer)
        .toStdString();
}

std::vector<std::string> describeRows (const CDItem& p)
{
    std::vector<std::string> rows;
    // rowCount includes row 0, which comes first; the data rows follow the audio rows.
    for (int i = 0; i < p.rowCount(); ++i)
        rows.push_back (describe (*p.getRow (i)));
    for (auto& d : p.dataRows)
        rows.push_back (describe (*d));
    return rows;
}

/** The rows a fileset of `written` reads back as: one image from 00:00:00 holds everything; a
    row's index offset becomes part of its length, and the partial last frame a whole one. */
std::vector<std::string> expectedReadBack (const CDItem& written)
{
    std::vector<std::string> rows;
    // Row 0 reads back without an index offset but is otherwise unchanged.
    IndexItem zero = *written.firstRow;
    zero.indexOffset = 0;
    rows.push_back (describe (zero));

    for (size_t k = 0; k < written.rows.size(); ++k)
    {
        auto r = *written.rows[k];
        // The index offset is folded into the length. The last row gains one frame when the
        // project ends in a partial frame, since the image holds it whole.
        r.length +=
            CDDuration (r.indexOffset + (k + 1 == written.rows.size() && written.hasPartialLastFrame() ? 1 : 0));
        r.indexOffset = 0;
        r.carrySamples = 0;
        r.fileName = "IMAGE.DAT";
        // The image starts at 00:00:00, so a row's offset into it equals its start on the disc.
        r.fileOffset = r.start;
        rows.push_back (describe (r));
    }

    return rows;
}

CDItem& richProject (CDItem& p, const juce::File& sources)
{
    p.reset();
    p.mcn = "4006381333931";
    p.firstRow->isrc = "USRC12400001";
    const auto a = makeCDTone (sources / "a.wav", 44200);
    const auto b = makeTone (sources / "b-mono.wav", 30000, "-r 44100 -c 1 -b 16");
    const auto c = makeTone (sources / "c.flac", 50000, "-r 44100 -c 2 -b 24");
    // Three sources in different formats (stereo WAV, 16-bit mono, 24-bit FLAC), with pause rows
    // before tracks 2 and 3 and a second index in track 3.
    p.rows = { fileRow (1, 1, a, 75, 100, 10), pauseRow (2, 0, 150),         fileRow (2, 1, b, 51, 12, 10),
               pauseRow (3, 0, 100),           fileRow (3, 1, c, 40, 0, 10), fileRow (3, 2, c, 45, 20, 0, 40) };
    // ISRCs go on the pause rows of tracks 2 and 3, titles and a performer on index-1 rows.
    p.rows[1]->isrc = "USRC12400002";
    p.rows[3]->isrc = "USRC12400003";
    p.discTitle = "Round Trip";
    p.discPerformer = "The Testers";
    p.genreCode = 5;
    p.rows[0]->title = "First";
    p.rows[2]->title = "Second, mono";
    p.rows[2]->performer = "Solo";
    p.rows[4]->title = "Third, in two parts";
    p.layoutProject();
    return p;
}

bool writeFileset (CDItem& project, const juce::File& folder, const ControlFileCipher* cipher, bool withCDText = false)
{
    folder.createDirectory();
    ScriptedInteraction ui;
    // The second argument of writeDDP turns CD-Text on; a null cipher writes the control files
    // plain.
    return DDPWriter (project, ui).writeDDP (folder, withCDText, cipher);
}
} // namespace

TEST (DDPReader, ReadsBackTheRowsThatWereWrittenAndWritesTheSameFilesetAgain)
{
    TemporaryFolder tmp;
    CDItem written;
    richProject (written, tmp.get());

    ControlFileCipher cipher;
    // One cipher object both writes and reads, since two default ciphers have different keys.
    for (auto* runCipher : std::vector<const ControlFileCipher*> { nullptr, &cipher })
    {
        SCOPED_TRACE (runCipher == nullptr ? "plain" : "enciphered");
        const auto first = tmp / (runCipher == nullptr ? "first-plain" : "first-ciphered");
        ASSERT_TRUE (writeFileset (written, first, runCipher, true));

        auto read = readFolder (first, runCipher, 0);
        ASSERT_TRUE (read->ok);
        EXPECT_TRUE (read->transcript.isEmpty()) << read->transcript.joinIntoString ("\n");
        read->project.layoutProject();

        EXPECT_EQ (describeRows (read->project), expectedReadBack (written));
        EXPECT_EQ (read->project.mcn, "4006381333931");
        EXPECT_EQ (read->project.discTitle, "Round Trip");
        EXPECT_EQ (read->project.discPerformer, "The Testers");
        EXPECT_EQ (read->project.genreCode, 5);
        EXPECT_EQ (read->project.languageCode, 9);
        // Rows read from a fileset name its folder as their source.
        EXPECT_EQ (read->project.rows[0]->folder, first.getFullPathName());
        EXPECT_EQ (read->project.endMarker->start.getTotalFrames(), written.endMarker->start.getTotalFrames());

        // The project read back, whose rows play from the image, writes the very same fileset.
        const auto second = tmp / (runCipher == nullptr ? "second-plain" : "second-ciphered");
        ASSERT_TRUE (writeFileset (read->project, second, runCipher, true));

        // Byte equality of every file, image included, shows that the read project carries all the
        // writer uses.
        for (auto* name : { "IMAGE.DAT", "PQDESCR", "CDTEXT.BIN", "DDPMS", "DDPID", "MD5-Checksum.md5" })
            EXPECT_TRUE (fileBytes (first / name) == fileBytes (second / name)) << name;
    }
}

TEST (DDPReader, ATrackOnePauseLongerThanRowZeroKeepsTheRest)
{
    TemporaryFolder tmp;
    CDItem written;
    written.reset();
    // Row 0 gets 250 frames, 100 more than the 150 it reads back with.
    written.firstRow->length = CDDuration (250);
    written.rows = { fileRow (1, 1, makeCDTone (tmp / "a.wav", 588 * 300), 300) };
    written.layoutProject();
    ASSERT_TRUE (writeFileset (written, tmp / "out", nullptr));

    auto read = readFolder (tmp / "out", nullptr, 0);
    ASSERT_TRUE (read->ok);
    read->project.layoutProject();
    // The reader caps row 0 at 150 frames and turns the other 100 into a 1/0 row at 150, so 1/1
    // starts at 250. The writer's image begins at frame 0, so file offsets equal starts.
    EXPECT_EQ (
        describeRows (read->project),
        (std::vector<std::string> { describe (*read->project.firstRow),
                                    "1/0 start 150 len 100 off 0 carry 0 at IMAGE.DAT:150 isrc  title  performer ",
                                    "1/1 start 250 len 300 off 0 carry 0 at IMAGE.DAT:250 isrc  title  performer " }));
    EXPECT_EQ (read->project.firstRow->length.getTotalFrames(), 150);
}

TEST (DDPReader, ReadsAFilesetWrittenByHandWithCDTextAndSurvivesDamagedCDText)
{
    const auto sp = [] (int n) { return std::string ((size_t) n, ' '); };

    // Everything that names the CD-Text is written out here byte by byte. The intact packs come
    // from the writer, which libcdio checks elsewhere; damaged ones cost the texts, not the read.
    const struct
    {
        const char* name;
        bool intactCDText;
        juce::StringArray expectedBoxes;
        const char* discTitle;
        const char* trackTitle;
    } cases[] = {
        { "intact CD-Text", true, {}, "Hand Written", "Only Track" },
        { "damaged CD-Text", false, { "Error!|Invalid first header in CD-Text file, should be 0x80." }, "", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder tmp;

        if (c.intactCDText)
        {
            CDItem texts;
            texts.reset();
            texts.rows = { fileRow (1, 1, tmp / "unused.wav", 160) };
            texts.discTitle = "Hand Written";
            texts.rows[0]->title = "Only Track";
            juce::String error;
            ASSERT_TRUE (writeCDTextFile (texts, tmp / "CDTEXT.BIN", error)) << error;
        }
        else
        {
            // 91 zero bytes, five 18-byte packs and one more; the first header is zero, not 0x80,
            // so the reader reports it and goes on without texts.
            const juce::MemoryBlock damaged (5 * 18 + 1, true);
            (tmp / "CDTEXT.BIN").replaceWithData (damaged.getData(), damaged.getSize());
        }

        // The map's CD-Text length is the file's actual size, padded to eight digits.
        const auto cdTextBytes = juce::String ((tmp / "CDTEXT.BIN").getSize()).paddedLeft ('0', 8).toStdString();
        const auto id = "DDP 2.00" + std::string ("4006381333931") + sp (8) + sp (8) + " " + sp (48) + " " + "CD"
                        + sp (5) + sp (2) + sp (32);
        const auto tail = sp (4) + sp (8) + sp (9) + sp (15);
        // Three entries: CD-Text, the PQ descriptor of 320 = 5 * 64 bytes, and IMAGE.DAT of 160
        // frames from stream start 0 in mode DA.
        const auto map = "VVVMS0" + sp (8) + cdTextBytes + sp (8) + "CDTEXT  " + sp (2) + "  " + sp (12) + " 00"
                         + sp (2) + sp (12) + "017CDTEXT.BIN        " + tail + "VVVMS0" + sp (8) + "00000320" + sp (8)
                         + "PQ DESCR" + sp (2) + "  " + sp (12) + " " + sp (4) + sp (12) + "017PQDESCR           "
                         + tail + "VVVMD0" + sp (8) + "00000160" + "00000000" + sp (8) + "DA70" + sp (4) + "0150"
                         + sp (4) + " " + sp (4) + sp (12) + "017IMAGE.DAT         " + tail;
        const auto rest = sp (12) + sp (13) + sp (19);
        // Track 1 starts at 0:02:00, frame 150, and the lead-out at 0:02:10, frame 160: ten frames
        // at IMAGE.DAT:150, since the image starts at frame 0. The lead-in entry repeats the
        // DDPID's MCN.
        const auto pq = "VVVS0000  00000001  " + sp (12) + "4006381333931" + sp (19) + "VVVS0100  00000001  " + rest
                        + "VVVS0101  00020001  " + rest + "VVVSAA01  00021001  " + rest + "VVVSAA01  00021001  " + rest;
        ASSERT_EQ (id.size(), 128u);
        ASSERT_EQ (map.size(), 3u * 128);
        ASSERT_EQ (pq.size(), 5u * 64);

        (tmp / "DDPID").replaceWithData (id.data(), id.size());
        (tmp / "DDPMS").replaceWithData (map.data(), map.size());
        (tmp / "PQDESCR").replaceWithData (pq.data(), pq.size());
        // 160 frames of silence, matching the map, so no length warning appears.
        const juce::MemoryBlock silence (160 * 2352, true);
        (tmp / "IMAGE.DAT").replaceWithData (silence.getData(), silence.getSize());

        auto read = readFolder (tmp.get(), nullptr, c.expectedBoxes.size());
        ASSERT_TRUE (read->ok);
        EXPECT_EQ (read->transcript, c.expectedBoxes);
        read->project.layoutProject();

        EXPECT_EQ (read->project.mcn, "4006381333931");
        EXPECT_EQ (read->project.discTitle, c.discTitle);
        EXPECT_EQ (describeRows (read->project),
                   (std::vector<std::string> { describe (*read->project.firstRow),
                                               "1/1 start 150 len 10 off 0 carry 0 at IMAGE.DAT:150 isrc  title "
                                                   + std::string (c.trackTitle) + " performer " }));
    }
}

TEST (DDPReader, AnotherRunsFilesetIsNotReadable)
{
    TemporaryFolder tmp;
    CDItem written;
    written.reset();
    written.rows = { fileRow (1, 1, makeCDTone (tmp / "a.wav", 588 * 300), 300) };
    written.layoutProject();
    // Two default ciphers hold two keys. Deciphered with the reader's key, the identifier is not
    // recognised, and the read fails with one error box.
    ControlFileCipher writerRun, readerRun;
    ASSERT_TRUE (writeFileset (written, tmp / "out", &writerRun));

    auto read = readFolder (tmp / "out", &readerRun, 1);
    EXPECT_FALSE (read->ok);
    EXPECT_EQ (read->transcript, juce::StringArray ("Error!|This is not a valid DDP 1.00, 1.01 or 2.00 fileset."));
}

TEST (DDPReader, EveryMessageIsReachedByASmallDamagedFileset)
{
    using Builder = FilesetBuilder;
    struct Case
    {
        const char* name;
        std::function<void (Builder&, const juce::File&)> damage; ///< changes the builder, or the written folder
        bool afterWriting;
        juce::StringArray expected;
        bool ok;
    };

    // before edits the builder ahead of writeTo; after edits the written folder, for damage the
    // builder cannot express.
    auto before = [] (std::function<void (Builder&)> f) { return [f] (Builder& b, const juce::File&) { f (b); }; };
    auto after = [] (std::function<void (const juce::File&)> f) {
        return [f] (Builder&, const juce::File& d) { f (d); };
    };
    auto remove = [after] (const char* name) {
        return after ([name] (const juce::File& d) { (d / name).deleteFile(); });
    };
    // Patches the given 128-byte DDPMS entry at a field offset: 14 is the length, 30 the sub-code
    // descriptor, 38 the CD mode.
    auto rewriteMap = [after] (size_t entry, size_t offset, std::string bytes) {
        return after ([=] (const juce::File& d) {
            auto text = fileBytes (d / "DDPMS");
            text = patched (text, entry * 128 + offset, bytes);
            (d / "DDPMS").replaceWithData (text.data(), text.size());
        });
    };
    // A 10-sector data image at start 160, used to put a data stream ahead of the audio one.
    const ddp::MapEntry dataEntry { Kind::dataImage, 10, 160, "IMAGE02.DAT" };

    const std::vector<Case> cases {
        { "intact", before ([] (Builder&) {}), false, {}, true },
        { "DDPID missing", remove ("DDPID"), true, { "Error!|File not found: DDPID." }, false },
        { "unknown identifier",
          before ([] (Builder& b) { b.id.replace (0, 8, "DDP 3.00"); }),
          false,
          { "Error!|This is not a valid DDP 1.00, 1.01 or 2.00 fileset." },
          false },
        { "DDPMS missing", remove ("DDPMS"), true, { "Error!|File not found: DDPMS." }, false },
        { "CD mode not supported", rewriteMap (1, 38, "XA"), true, { "Error!|CD Mode XA not supported." }, false },
        { "unknown sub-code descriptor",
          rewriteMap (0, 30, "FOOBAR  "),
          true,
          { "Error!|Invalid SUB identifier FOOBAR   in DDPMS file." },
          false },
        { "image shorter than the map says",
          after ([] (const juce::File& d) { (d / "IMAGE.DAT").replaceWithText ("short"); }),
          true,
          { "Warning!|File IMAGE.DAT has a different length than as specified in the DDPMS file." },
          true },
        { "PQ length differs from the map",
          rewriteMap (0, 14, "00000999"),
          true,
          { "Warning!|File PQDESCR has a different length than as specified in the DDPMS file." },
          true },
        { "no image stream",
          before ([] (Builder& b) { b.map.pop_back(); }),
          false,
          { "Error!|No data image found in DDPMS file." },
          false },
        { "first image is data",
          before ([dataEntry] (Builder& b) {
              // Inserted before the audio entry, the data stream is the first image the reader
              // meets.
              b.map.insert (b.map.begin() + 1, dataEntry);
              // Its file exists at the right size, so only the order is at fault.
              b.files["IMAGE02.DAT"] = 10 * 2048;
          }),
          false,
          { "Error!|First session is not an audio session." },
          false },
        { "image file missing",
          remove ("IMAGE.DAT"),
          true,
          { "Error!|Invalid or non-existing image file IMAGE.DAT." },
          false },
        { "PQ descriptor missing",
          remove ("PQDESCR"),
          true,
          { "Error!|Invalid or non-existing PQ file PQDESCR." },
          false },
        { "CD-Text file missing",
          before ([] (Builder& b) {
              // A CD-Text entry whose CDTEXT.BIN is never written.
              b.map.insert (b.map.begin(), { Kind::cdText, 91, 0, {} });
          }),
          false,
          { "Error!|Invalid or non-existing CD-Text file CDTEXT.BIN." },
          false },
        { "no lead-out",
          before ([] (Builder& b) {
              b.pq.resize (2);
              // The map length shrinks to 2 * 64 so no length warning comes before the error.
              b.map[0].length = 128;
          }),
          false,
          { "Error!|No leadout (AA) packet found in PQ descriptor file PQDESCR." },
          false },
        { "three tracks, two images",
          before ([] (Builder& b) {
              // Two images, but PQ entries for tracks 01 to 03.
              b.map = { { Kind::pqDescriptor, 6 * 64, 0, {} },
                        { Kind::audioImage, 10, 0, "A.DAT" },
                        { Kind::audioImage, 10, 10, "B.DAT" } };
              b.files = { { "A.DAT", 10 * 2352 }, { "B.DAT", 10 * 2352 } };
              b.pq = { { "00", "00", CDDuration (0), false, {}, {} },  { "01", "01", CDDuration (0), false, {}, {} },
                       { "02", "01", CDDuration (5), false, {}, {} },  { "03", "01", CDDuration (10), false, {}, {} },
                       { "AA", "01", CDDuration (20), false, {}, {} }, { "AA", "01", CDDuration (20), false, {}, {} } };
          }),
          false,
          { "Error!|There are more audio tracks than audio image files." },
          false },
        { "no track for the image",
          before ([] (Builder& b) {
              // Dropping track 01 leaves lead-in and two lead-outs, 3 * 64 bytes.
              b.pq.erase (b.pq.begin() + 1);
              b.map[0].length = 3 * 64;
          }),
          false,
          { "Error!|There are more audio image files than audio tracks." },
          false },
        { "MCN of DDPID and PQ differ",
          before ([] (Builder& b) {
              // DDPID carries an MCN and the PQ lead-in an all-zero one; the reader warns and
              // keeps the PQ value, checked below.
              b.id = ddp::identifierRecord ("4006381333931", false);
              b.pq[0].upc = "0000000000000";
          }),
          false,
          { "Warning!|Different MCN/UPC found in DDPID and PQDESCR, the value found in the PQDESCR will be used." },
          true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        TemporaryFolder tmp;
        auto builder = Builder::oneTrack();

        // Each case starts from a fresh oneTrack fileset, and afterWriting decides whether its
        // damage lands before or after writeTo.
        if (! c.afterWriting)
            c.damage (builder, tmp.get());

        builder.writeTo (tmp.get());

        if (c.afterWriting)
            c.damage (builder, tmp.get());

        auto read = readFolder (tmp.get(), nullptr, c.expected.size());
        EXPECT_EQ (read->ok, c.ok);
        EXPECT_EQ (read->transcript, c.expected);

        if (juce::String (c.name).startsWith ("MCN"))
        {
            EXPECT_EQ (read->project.mcn, "0000000000000");
        }
    }
}

namespace
{
/** oneTrack plus a data session whose image holds just enough of a volume to be found. */
FilesetBuilder withDataSession()
{
    auto b = FilesetBuilder::oneTrack();
    // A data image of 17 sectors at stream start 160.
    b.map.push_back ({ Kind::dataImage, 17, 160, "IMAGE02.DAT" });
    b.map[0].length = 7 * 64;
    // Audio: lead-in, track 01 at 0, lead-out at 10. Data: lead-in at 20, track 02 at 160,
    // lead-out at 177 twice.
    b.pq = { { "00", "00", CDDuration (0), false, {}, {} },  { "01", "01", CDDuration (0), false, {}, {} },
             { "AA", "01", CDDuration (10), false, {}, {} }, { "00", "00", CDDuration (20), true, {}, {} },
             { "02", "01", CDDuration (160), true, {}, {} }, { "AA", "01", CDDuration (177), true, {}, {} },
             { "AA", "01", CDDuration (177), true, {}, {} } };
    b.files["IMAGE02.DAT"] = 17 * 2048;
    return b;
}

void writeWithVolumeDescriptor (const FilesetBuilder& b, const juce::File& folder)
{
    b.writeTo (folder);
    // Puts the ISO 9660 descriptor type and identifier at the start of sector 16, inside the 17
    // sectors, so the image counts as a volume; the rest stays zero.
    juce::FileOutputStream out (folder / "IMAGE02.DAT");
    out.setPosition (16 * 2048);
    out.write ("\001CD001", 6);
}
} // namespace

TEST (DDPReader, DataSessionMessages)
{
    struct Case
    {
        const char* name;
        std::function<void (FilesetBuilder&)> damage;
        bool volumeDescriptor;
        juce::StringArray expected;
    };

    // Starts as laid out: row 0's 150 frames come before the image's first track.
    const std::vector<Case> cases {
        { "intact", [] (FilesetBuilder&) {}, true, {} },
        { "no lead-in after the audio lead-out",
          [] (FilesetBuilder& b) { b.pq.erase (b.pq.begin() + 3); },
          true,
          { "Error!|No leadin (00) packet found in data session Enhanced CD." } },
        { "no data lead-out",
          [] (FilesetBuilder& b) { b.pq.resize (5); },
          true,
          { "Error!|No leadout (AA) packet found in data session Enhanced CD." } },
        { "data track not numbered one above the audio",
          [] (FilesetBuilder& b) { b.pq[4].track = "03"; },
          true,
          { "Error!|Invalid number of data tracks found in data session." } },
        { "data image without a volume",
          [] (FilesetBuilder&) {},
          false,
          { "Error!|IMAGE02.DAT is not a valid ISO file." } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder tmp;
        auto builder = withDataSession();
        c.damage (builder);
        // Recomputing the PQ length after the damage keeps a length warning out of the transcript.
        builder.map[0].length = (juce::int64) builder.pq.size() * 64;

        if (c.volumeDescriptor)
            writeWithVolumeDescriptor (builder, tmp.get());
        else
            builder.writeTo (tmp.get());

        auto read = readFolder (tmp.get(), nullptr, c.expected.size());
        EXPECT_EQ (read->ok, c.expected.isEmpty());
        EXPECT_EQ (read->transcript, c.expected);

        if (read->ok)
        {
            read->project.layoutProject();
            // Image time 0 is disc frame 150. Track 1 ends at 160, and the data lead-in at 20 lies
            // at disc 170, so the audio lead-out is 10 frames. The data track at 160 lies at disc
            // 310, its lead-in is 310 - 170 = 140 and its length 177 - 160 = 17.
            EXPECT_EQ (describeRows (read->project).back(),
                       "2/1 start 310 len 17 off 0 carry 0 at IMAGE02.DAT:0 isrc  title  performer ");
            EXPECT_EQ (read->project.audioLeadOutMarker->length.getTotalFrames(), 10);
            EXPECT_EQ (read->project.dataLeadInMarker->length.getTotalFrames(), 140);
        }
    }

    // The new-session flag is checked on its own: a data stream in the audio session.
    TemporaryFolder tmp;
    writeWithVolumeDescriptor (withDataSession(), tmp.get());
    auto map = fileBytes (tmp / "DDPMS");
    // Offset 91 of the third entry holds the S marking a new session; a blank puts the data stream
    // in the audio session.
    map[2 * 128 + 91] = ' ';
    (tmp / "DDPMS").replaceWithData (map.data(), map.size());
    const auto read = readFolder (tmp.get(), nullptr, 1);
    EXPECT_FALSE (read->ok);
    EXPECT_EQ (read->transcript, juce::StringArray ("Error!|Data image found on same session as audio image."));
}

TEST (DDPReader, ToleratesWhatOtherToolsWrite)
{
    struct Case
    {
        const char* name;
        std::function<void (FilesetBuilder&)> build;
        std::function<void (const juce::File&)> afterWriting;
        std::vector<std::string> audioRows; ///< rows after row 0
    };

    // Two audio images of 10 and 6 frames, with track 01 at 0 and track 02 at 10.
    auto twoImagesWithoutStarts = [] (FilesetBuilder& b) {
        b.map = { { Kind::pqDescriptor, 5 * 64, 0, {} },
                  { Kind::audioImage, 10, 0, "A.DAT" },
                  { Kind::audioImage, 6, 0, "B.DAT" } };
        b.files = { { "A.DAT", 10 * 2352 }, { "B.DAT", 6 * 2352 } };
        b.pq = { { "00", "00", CDDuration (0), false, {}, {} },
                 { "01", "01", CDDuration (0), false, {}, {} },
                 { "02", "01", CDDuration (10), false, {}, {} },
                 { "AA", "01", CDDuration (16), false, {}, {} },
                 { "AA", "01", CDDuration (16), false, {}, {} } };
    };

    const std::vector<Case> cases {
        { "names in lower case",
          [] (FilesetBuilder&) {},
          [] (const juce::File& d) {
              (d / "DDPID").moveFileTo (d / "ddpid");
              (d / "DDPMS").moveFileTo (d / "ddpms");
          },
          { "1/1 start 150 len 10 off 0 carry 0 at IMAGE.DAT:0 isrc  title  performer " } },
        { "a stream of another type is skipped",
          [] (FilesetBuilder&) {},
          [] (const juce::File& d) {
              // Copies the PQ entry as a stream of type X1 with an unknown descriptor. The reader
              // skips it silently, while an unknown descriptor on a known type is an error.
              auto map = fileBytes (d / "DDPMS");
              auto extra = map.substr (0, 128);
              extra.replace (4, 2, "X1");
              extra.replace (30, 8, "NONSENSE");
              map += extra;
              (d / "DDPMS").replaceWithData (map.data(), map.size());
          },
          { "1/1 start 150 len 10 off 0 carry 0 at IMAGE.DAT:0 isrc  title  performer " } },
        { "images without a stream start follow each other",
          twoImagesWithoutStarts,
          [] (const juce::File& d) {
              auto map = fileBytes (d / "DDPMS");
              // Blanks the start field at offset 22 of both image entries; B.DAT then follows
              // A.DAT's 10 frames, so track 2 starts at 150 + 10 = 160.
              map.replace (128 + 22, 8, "        ");
              map.replace (256 + 22, 8, "        ");
              (d / "DDPMS").replaceWithData (map.data(), map.size());
          },
          { "1/1 start 150 len 10 off 0 carry 0 at A.DAT:0 isrc  title  performer ",
            "2/1 start 160 len 6 off 0 carry 0 at B.DAT:0 isrc  title  performer " } },
        { "an entry before its image's start has no file",
          [] (FilesetBuilder& b) { b.map[1].start = 5; },
          {},
          { "1/1 start 150 len 10 off 0 carry 0 at :0 isrc  title  performer " } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder tmp;
        auto builder = FilesetBuilder::oneTrack();
        c.build (builder);

        // The map writer only writes a start for data images; an audio start is patched in.
        const auto imageStart = builder.map[1].start;
        builder.writeTo (tmp.get());

        // The last case's start of 5 puts track 01, at 0, before its image, so row 1/1 names no
        // file.
        if (imageStart != 0)
        {
            auto map = fileBytes (tmp / "DDPMS");
            map.replace (128 + 22, 8, juce::String (imageStart).paddedLeft ('0', 8).toStdString());
            (tmp / "DDPMS").replaceWithData (map.data(), map.size());
        }

        if (c.afterWriting)
            c.afterWriting (tmp.get());

        auto read = readFolder (tmp.get(), nullptr, 0);
        ASSERT_TRUE (read->ok);
        EXPECT_TRUE (read->transcript.isEmpty()) << read->transcript.joinIntoString ("\n");
        read->project.layoutProject();
        auto rows = describeRows (read->project);
        // Row 0 is dropped; each case lists only the rows after it.
        rows.erase (rows.begin());
        EXPECT_EQ (rows, c.audioRows);
    }
}

TEST (DDPReader, EachControlFileIsReadPlainWhenItIsPlainTextAndDecipheredOtherwise)
{
    ControlFileCipher cipher;

    // "" leaves every file plain; each other pass enciphers only the named file.
    for (auto* enciphered : { "", "PQDESCR", "DDPMS", "DDPID" })
    {
        SCOPED_TRACE (enciphered);
        TemporaryFolder tmp;
        FilesetBuilder::oneTrack().writeTo (tmp.get());

        if (*enciphered != 0)
        {
            auto bytes = fileBytes (tmp / enciphered);
            cipher.encipher (bytes.data(), bytes.size());
            (tmp / enciphered).replaceWithData (bytes.data(), bytes.size());
        }

        // The reader gets the cipher every time, so it must tell each file apart as plain or
        // enciphered on its own.
        const auto read = readFolder (tmp.get(), &cipher, 0);
        ASSERT_TRUE (read->ok);
        read->project.layoutProject();
        EXPECT_EQ (describeRows (read->project).back(),
                   "1/1 start 150 len 10 off 0 carry 0 at IMAGE.DAT:0 isrc  title  performer ");
    }
}
