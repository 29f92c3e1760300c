/*
 * Tests audio-file import through a ProjectHarness whose scripted UI hands out the chosen files
 * and the button answers in order. The tests check loadFiles, importFiles, addAudioFile and
 * insertionRowForSelection for the rows they build, the message boxes they show and the undo step
 * they record. Test sounds come from the fixture tone makers, from the flac command-line encoder
 * and from AIFF bytes edited here. facts() cuts each row down to the fields being compared, so a
 * failure prints whole rows. Lengths are in CD frames of 588 samples, and carrySamples holds the
 * samples left over past the last whole frame.
 */
#include "import/AudioFileImport.h"
#include "support/AudioFixtures.h"
#include "support/ProjectHarness.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// The harness records message boxes as "title|text". In the transcripts below, the titles question
// and the song-order note come after any refusals.
const juce::String titlesQuestion = "CD-Text|Would you like to use the file names as Song Titles (for CD-Text)?\r\n\r\n"
                                    "You can also add or edit CD-Text info after your files are imported.";
const juce::String songOrderNote =
    "Song Order|To change the song order, click on a track number and drag it to the desired position.";

juce::StringArray lines (std::initializer_list<juce::String> texts)
{
    juce::StringArray result;

    for (auto& t : texts)
        result.add (t);

    return result;
}

// The caller passes the names already joined, each one after its own line break, because the
// refusal lists every file with a wrong rate in a single box.
juce::String sampleRateSummary (const juce::String& names)
{
    return "Error!|The Vantrell App has detected that the sample rate for the file(s):\r\n" + names
           + "\r\n\r\nis not compatible with this software. WAV, AIFF, or FLAC files must be at a sample rate of "
             "44.1K. If you wish to use a different sample rate, go back to the Brindelhub, and on the \"Upload "
             "Method\" page, select Tarvex.";
}

/** FLAC made by the reference encoder from a CD-format WAV file. */
juce::File makeFlac (const juce::File& flacFile, juce::int64 sampleFrames)
{
    // withFileExtension replaces ".flac", so the source for c.flac is c.source.wav beside it; it
    // is deleted once it has been encoded.
    const auto wav = makeCDTone (flacFile.withFileExtension ("source.wav"), sampleFrames);
    expectToolSucceeds ({ "flac", "--silent", "--force", "-o", flacFile.getFullPathName(), wav.getFullPathName() });
    wav.deleteFile();
    return flacFile;
}

// One row cut down to the fields the tests compare: length in whole frames, carry in samples.
struct RowFacts
{
    int track, index, length, carry, indexOffset;
    juce::String fileName, title;

    bool operator== (const RowFacts& o) const
    {
        return std::tie (track, index, length, carry, indexOffset, fileName, title)
               == std::tie (o.track, o.index, o.length, o.carry, o.indexOffset, o.fileName, o.title);
    }
};

std::ostream& operator<< (std::ostream& os, const RowFacts& r)
{
    return os << "(" << r.track << "," << r.index << ", len " << r.length << ", carry " << r.carry << ", offset "
              << r.indexOffset << ", " << r.fileName << ", '" << r.title << "')";
}

// Takes every row in project order, including the index-0 pause rows.
std::vector<RowFacts> facts (const CDItem& project)
{
    std::vector<RowFacts> result;

    for (int i = 0; i < project.rowCount(); ++i)
    {
        auto& r = *project.getRow (i);
        result.push_back (
            { r.track, r.index, r.length.getTotalFrames(), r.carrySamples, r.indexOffset, r.fileName, r.title });
    }

    return result;
}
/** A CD-format AIFF made by sox, with one more chunk after its sound data. */
juce::File makeAiffWithChunk (const juce::File& file, const char* type, std::initializer_list<juce::uint8> body,
                              juce::uint32 claimedLength)
{
    // Makes a 1000-sample tone, then adds a chunk header whose length field says claimedLength
    // whatever the body's real size is. The FORM size is then rewritten, so that only the added
    // chunk gives a false size.
    makeCDTone (file, 1000);
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    juce::MemoryOutputStream out (bytes, true);
    out.write (type, 4);
    out.writeIntBigEndian ((int) claimedLength);

    for (auto b : body)
        out.writeByte ((char) b);

    out.flush();
    // The FORM size leaves out its own 8-byte header: a 100-byte file would store 92.
    const auto formLength = (juce::uint32) bytes.getSize() - 8;

    // Written big-endian into bytes 4 to 7, with shifts of 24, 16, 8 and 0 for i = 0 to 3.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (char) (formLength >> (24 - 8 * i));

    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
} // namespace

TEST (AudioFileImport, LoadsSortedFilesWithPausesAndSampleExactLengths)
{
    TemporaryFolder folder;
    // 1000 samples = 1 frame + 412. The pause rows between the files carry nothing, so the next
    // files start afresh: 2000 = 3 frames + 236, 1764 = 3 frames.
    const auto a = makeTone (folder / "A.aiff", 1000, "-r 44100 -c 2 -b 24");
    const auto b = makeCDTone (folder / "b.wav", 2000);
    const auto c = makeFlac (folder / "c.flac", 588 * 3);

    ProjectHarness h;
    // The chooser returns c, b, a, but the rows come out A, b, c. "Yes" takes the file names as
    // titles, and "OK" closes the song-order note.
    h.ui.chooseNext ({ c, b, a }).answer ("Yes").answer ("OK");
    EXPECT_TRUE (loadFiles (h.session, -1, {}));

    EXPECT_EQ (facts (h.project), (std::vector<RowFacts> {
                                      { 1, 0, 150, 0, 0, "", "" },
                                      { 1, 1, 1, 412, 10, "A.aiff", "A" },
                                      { 2, 0, 150, 0, 0, "", "" },
                                      { 2, 1, 3, 236, 10, "b.wav", "b" },
                                      { 3, 0, 150, 0, 0, "", "" },
                                      { 3, 1, 3, 0, 10, "c.flac", "c" },
                                  }));
    EXPECT_EQ (h.project.rows[0]->folder, folder.get().getFullPathName());
    EXPECT_EQ (h.ui.transcript(), lines ({ titlesQuestion, songOrderNote }));
    EXPECT_EQ (h.ui.boxes[0].icon, MessageIcon::question);
    EXPECT_EQ (h.ui.boxes[1].icon, MessageIcon::info);
    EXPECT_GE (h.view.timelineLoads, 1);

    ASSERT_EQ (h.ui.fileRequests.size(), 1u);
    EXPECT_EQ (h.ui.fileRequests[0].title, "Open one or more files...");
    EXPECT_EQ (h.ui.fileRequests[0].patterns, "*.wav;*.aif;*.aiff;*.aifc;*.flac");
    EXPECT_TRUE (h.ui.fileRequests[0].multipleFiles);

    // The whole load is one undo step that brings back the empty project, and redo the same rows.
    const RowList loaded = h.project.rows;
    EXPECT_EQ (h.undoManager.getUndoDescription(), "Add file(s)");
    EXPECT_TRUE (h.undoManager.undo());
    // Undo goes back to the empty project, which has one row, and its end marker is at frame 0
    // again.
    EXPECT_EQ (h.project.rowCount(), 1);
    EXPECT_FALSE (h.undoManager.canUndo());
    EXPECT_EQ (h.project.endMarker->start.getTotalFrames(), 0);

    EXPECT_TRUE (h.undoManager.redo());
    EXPECT_EQ (h.project.rows, loaded);
    // 150 + 1 + 10 + 150 + 3 + 10 + 150 + 3 + 10 = 487 frames: the pause, length and index offset
    // of each of the three files added up.
    EXPECT_EQ (h.project.endMarker->start.getTotalFrames(), 150 + 1 + 10 + 150 + 3 + 10 + 150 + 3 + 10);
}

TEST (AudioFileImport, RefusesWhatTheDiscCannotHoldAndKeepsTheRest)
{
    TemporaryFolder folder;
    const auto mono = makeTone (folder / "mono.wav", 44100, "-r 44100 -c 1 -b 16");
    const auto rate48 = makeTone (folder / "r48.wav", 48000, "-r 48000 -c 2 -b 16");
    const auto rate48Flac = makeTone (folder / "Q48.flac", 48000, "-r 48000 -c 2 -b 16");
    const auto floatWav = makeTone (folder / "float.wav", 44100, "-r 44100 -c 2 -b 32 -e floating-point");
    const auto floatAiff = makeTone (folder / "float.aifc", 44100, "-r 44100 -c 2 -b 32 -e floating-point");
    const auto threeChannels = makeTone (folder / "surround.wav", 44100, "-r 44100 -c 3 -b 16");
    const auto notAudio = folder / "noise.wav";
    notAudio.replaceWithText ("this is not a wave file");

    ProjectHarness h;
    // Eight files give six refusal boxes, one of which is the grouped sample-rate box. So there
    // are six "OK"s, then "No" to the titles question and "OK" to the note.
    h.ui.chooseNext ({ rate48, mono, floatWav, folder / "gone.wav", threeChannels, rate48Flac, floatAiff, notAudio });

    for (int i = 0; i < 6; ++i)
        h.ui.answer ("OK");

    h.ui.answer ("No").answer ("OK");
    EXPECT_TRUE (loadFiles (h.session, -1, {}));

    // The per-file errors come in file-name order, not chooser order, and the grouped sample-rate
    // box comes after them.
    EXPECT_EQ (h.ui.transcript(),
               lines ({ "Error!|File float.aifc is not a valid aif file, invalid data type.",
                        "Error!|File float.wav is not a valid wave file, invalid data type.",
                        "Error!|File not found: gone.wav.", "Error!|Error opening file: noise.wav.",
                        "Error!|File surround.wav is not a valid wave file, invalid number of channels.",
                        sampleRateSummary ("\r\nQ48.flac\r\nr48.wav"), titlesQuestion, songOrderNote }));

    ASSERT_EQ (h.project.rowCount(), 2) << "only the mono file was added";
    EXPECT_EQ (h.project.rows[0]->fileName, "mono.wav");
    // 44100 samples ÷ 588 = exactly 75 frames; a mono 16-bit file at 44.1 kHz is accepted.
    EXPECT_EQ (h.project.rows[0]->length.getTotalFrames(), 75);
    EXPECT_TRUE (h.project.rows[0]->title.isEmpty()) << "titles declined";
}

TEST (AudioFileImport, RefusesAiffFilesWhoseMarkerOrCommentChunksLie)
{
    TemporaryFolder folder;
    // Counts the chunk cannot hold would keep JUCE's reader looping for seconds; an honest count
    // with the smallest entries must still be read.
    const auto comments = makeAiffWithChunk (folder / "comments.aiff", "COMT", { 0x7b, 0x01 }, 2);
    // instrument.aifc claims a chunk length of 0x7fffffff, far beyond the end of the file.
    // notes.aiff claims 10, which matches its ten body bytes.
    const auto markers = makeAiffWithChunk (folder / "markers.aif", "MARK", { 0xff, 0xff, 0, 1 }, 4);
    const auto instrument = makeAiffWithChunk (folder / "instrument.aifc", "INST", { 0, 0 }, 0x7fffffff);
    const auto notes = makeAiffWithChunk (folder / "notes.aiff", "COMT", { 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 }, 10);

    ProjectHarness h;
    // Three refusals are each answered "OK"; then the titles question is declined and the note is
    // closed.
    h.ui.chooseNext ({ comments, markers, instrument, notes }).answer ("OK").answer ("OK").answer ("OK");
    h.ui.answer ("No").answer ("OK");
    EXPECT_TRUE (loadFiles (h.session, -1, {}));

    // The refusals are listed in name order: comments, instrument, markers.
    EXPECT_EQ (h.ui.transcript(),
               lines ({ "Error!|Error opening file: comments.aiff.", "Error!|Error opening file: instrument.aifc.",
                        "Error!|Error opening file: markers.aif.", titlesQuestion, songOrderNote }));
    ASSERT_EQ (h.project.rowCount(), 2) << "only the file with an honest comment was added";
    EXPECT_EQ (h.project.rows[0]->fileName, "notes.aiff");
    // The single whole frame takes 588 of the 1000 samples, leaving 412 as carry.
    EXPECT_EQ (h.project.rows[0]->carrySamples, 1000 - 588);
}

TEST (AudioFileImport, NothingAddedLeavesTheProjectAsItWas)
{
    TemporaryFolder folder;
    const auto rate48 = makeTone (folder / "r48.wav", 4800, "-r 48000 -c 2 -b 16");

    ProjectHarness h;
    h.add (1, 1, 400);
    const RowList rowObjects = h.project.rows;

    h.ui.chooseNext ({ rate48 }).answer ("OK");
    // When every chosen file is refused, loadFiles returns false, the same row objects remain and
    // no undo step is recorded.
    EXPECT_FALSE (loadFiles (h.session, 0, {}));
    EXPECT_EQ (h.ui.transcript(), lines ({ sampleRateSummary ("\r\nr48.wav") }));
    EXPECT_EQ (h.project.rows, rowObjects);
    EXPECT_FALSE (h.undoManager.canUndo());

    // An empty chooser result counts as a cancel and shows no box, so the box count stays at the
    // one from the refused load.
    h.ui.chooseNext ({});
    EXPECT_FALSE (loadFiles (h.session, 0, {})) << "cancelled chooser";
    EXPECT_EQ (h.project.rows, rowObjects);
    EXPECT_FALSE (h.undoManager.canUndo());
    EXPECT_EQ (h.ui.boxes.size(), 1u);
}

TEST (AudioFileImport, WithoutPausesFilesJoinSampleExactlyAndHaveNoIndexOffset)
{
    TemporaryFolder folder;
    // 1000 samples = 1 frame + 412; 412 + 2000 = 4 frames + 60; the last partial frame counts whole.
    const auto a = makeCDTone (folder / "a.wav", 1000);
    const auto b = makeTone (folder / "b.wav", 2000, "-r 44100 -c 1 -b 24");

    ProjectHarness h;
    h.ui.chooseNext ({ a, b }).answer ("No").answer ("OK");
    // With { 0, 10 }, no pause row comes before the second track and no row gets an index offset.
    EXPECT_TRUE (loadFiles (h.session, -1, { 0, 10 }));
    EXPECT_EQ (facts (h.project), (std::vector<RowFacts> { { 1, 0, 150, 0, 0, "", "" },
                                                           { 1, 1, 1, 412, 0, "a.wav", "" },
                                                           { 2, 1, 4, 60, 0, "b.wav", "" } }));
    // 150 + 1 + 4 + 1 = 156: the last 60 samples of b count as one whole frame.
    EXPECT_EQ (h.project.audioLeadOutMarker->start.getTotalFrames(), 150 + 1 + 4 + 1);
}

TEST (AudioFileImport, FilesGoAfterTheSelectedTrack)
{
    TemporaryFolder folder;
    const auto one = makeCDTone (folder / "one.wav", 588 * 10);
    const auto two = makeCDTone (folder / "two.wav", 588 * 20);
    const auto three = makeCDTone (folder / "three.wav", 588 * 30);
    const auto x = makeCDTone (folder / "x.wav", 588 * 40);

    ProjectHarness h;
    // The files are chosen as one, three, two, and the rows sort by name, so two ends up last.
    h.ui.chooseNext ({ one, three, two }).answer ("No").answer ("OK");
    ASSERT_TRUE (loadFiles (h.session, -1, { 75, 0 }));
    // one (rows 0-1), three (rows 2-3), two (rows 4-5): "three" sorts before "two".
    ASSERT_EQ (h.project.getRow (3)->fileName, "three.wav");

    // A selected row maps to the row just after its track's rows. Row 2 (track 2's pause) gives 4
    // and row 1 gives 2. Both the last track and no selection (-1) give 6, the end.
    EXPECT_EQ (insertionRowForSelection (h.project, 2), 4);
    EXPECT_EQ (insertionRowForSelection (h.project, 1), 2);
    EXPECT_EQ (insertionRowForSelection (h.project, 5), 6) << "last track: at the end";
    EXPECT_EQ (insertionRowForSelection (h.project, -1), 6);

    h.ui.chooseNext ({ x }).answer ("Yes").answer ("OK");
    // Inserting after selected row 3 makes x track 3 and renumbers two as track 4. Only x has a
    // title, because this load answered "Yes".
    ASSERT_TRUE (loadFiles (h.session, 3, { 75, 0 }));
    EXPECT_EQ (facts (h.project), (std::vector<RowFacts> { { 1, 0, 150, 0, 0, "", "" },
                                                           { 1, 1, 10, 0, 0, "one.wav", "" },
                                                           { 2, 0, 75, 0, 0, "", "" },
                                                           { 2, 1, 30, 0, 0, "three.wav", "" },
                                                           { 3, 0, 75, 0, 0, "", "" },
                                                           { 3, 1, 40, 0, 0, "x.wav", "x" },
                                                           { 4, 0, 75, 0, 0, "", "" },
                                                           { 4, 1, 20, 0, 0, "two.wav", "" } }));

    EXPECT_TRUE (h.undoManager.undo());
    // A single undo removes only the rows this load added.
    EXPECT_EQ (h.project.rowCount(), 6);
}

TEST (AudioFileImport, CarrySamplesSpillIntoTheNextFile)
{
    TemporaryFolder folder;
    const auto file = makeCDTone (folder / "f.wav", 1000);

    ProjectHarness h;
    // The 300 samples carried from the row before join f's 1000: 1300 = 2 × 588 + 124, so f's row
    // is 2 frames long with a carry of 124.
    h.add (1, 1, 400).carrySamples = 300;
    int row = h.project.rowCount();
    juce::String refused;

    EXPECT_EQ (addAudioFile (h.project, h.ui, file, row, refused, { 0, 0 }), 2);
    EXPECT_EQ (row, 3);
    EXPECT_EQ (h.project.rows.back()->length.getTotalFrames(), 2);
    EXPECT_EQ (h.project.rows.back()->carrySamples, 124);
    EXPECT_TRUE (refused.isEmpty());
    EXPECT_TRUE (h.ui.boxes.empty());
}

TEST (AudioFileImport, AnInsertionRowOutsideTheRowsAppendsInSortedOrderWithTitles)
{
    TemporaryFolder folder;
    const auto a = makeCDTone (folder / "a.wav", 588 * 5);
    const auto b = makeCDTone (folder / "b.wav", 588 * 6);

    // A file dropped below the data rows arrives with a row number past the audio rows; one before
    // row 0 can only go after it.
    for (auto insertRow : { 0, 1, 3 })
    {
        SCOPED_TRACE (insertRow);
        ProjectHarness h;
        h.ui.answer ("Yes").answer ("OK");
        // Whatever insertRow is, the files come after the first row, sorted, with a first even
        // though b was passed first.
        EXPECT_TRUE (importFiles (h.session, { b, a }, insertRow, { 150, 0 }));
        EXPECT_EQ (facts (h.project), (std::vector<RowFacts> { { 1, 0, 150, 0, 0, "", "" },
                                                               { 1, 1, 5, 0, 0, "a.wav", "a" },
                                                               { 2, 0, 150, 0, 0, "", "" },
                                                               { 2, 1, 6, 0, 0, "b.wav", "b" } }));
    }

    {
        ProjectHarness empty;
        auto row = 4;
        juce::String refused;
        // On an empty project, a row number past the end is pulled back: a single row is added and
        // row ends at 2.
        EXPECT_EQ (addAudioFile (empty.project, empty.ui, a, row, refused, {}), 1);
        EXPECT_EQ (row, 2);
    }

    ProjectHarness h;
    h.add (1, 1, 400);
    h.ui.answer ("Yes").answer ("OK");
    // A row three past the end adds the files after the existing track.
    EXPECT_TRUE (importFiles (h.session, { b, a }, h.project.rowCount() + 3, { 150, 0 }));
    EXPECT_EQ (facts (h.project), (std::vector<RowFacts> { { 1, 0, 150, 0, 0, "", "" },
                                                           { 1, 1, 400, 0, 0, "", "" },
                                                           { 2, 0, 150, 0, 0, "", "" },
                                                           { 2, 1, 5, 0, 0, "a.wav", "a" },
                                                           { 3, 0, 150, 0, 0, "", "" },
                                                           { 3, 1, 6, 0, 0, "b.wav", "b" } }));
}

TEST (AudioFileImport, ASelectedDataRowWithoutAudioRowsAppends)
{
    ProjectHarness h;
    IndexItem data;
    data.index = 1;
    data.length = CDDuration (9000);
    h.project.dataRows.push_back (makeRow (data));
    h.project.layoutProject();

    // Both selections give row 1, after the first row, because there is no audio track to follow.
    EXPECT_EQ (insertionRowForSelection (h.project, 1), 1);
    EXPECT_EQ (insertionRowForSelection (h.project, 0), 1);
}
