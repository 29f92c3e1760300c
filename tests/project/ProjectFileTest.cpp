/*
 * Checks projectFile. load turns a JSON project file into a laid-out CDItem, or fails with a
 * message naming the file and the first fault and leaves the project reset. save writes folders
 * relative to the project file and records each source's format, rate, depth, channels and length.
 * load compares those records with the audio on disk and lists every mismatch.
 * LoadOptions.movedAudioFolder supplies audio from another folder where it matches, and LoadResult
 * tells a malformed file from missing or changed audio.
 */
#include "project/ProjectFile.h"
#include "support/FilesetFixtures.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

// Each message names the field at fault by its path, such as rows[1].length, and a value out of
// range together with the range allowed.
TEST (ProjectFile, MalformedFilesNameWhatIsWrongAndLeaveTheProjectReset)
{
    struct Case
    {
        const char* json;
        const char* problem; ///< after "is malformed: "; empty for text that is not JSON
    };

    // Rows need at least row 0, carrySamples stays below one 588-sample frame, and fields are
    // checked for type, range and spelling; a formatVersion above 1 is refused as newer, and
    // 4294967296, one past the 32-bit unsigned range, is reported whole.
    const std::vector<Case> cases {
        { "{ \"rows\": [ ", "" },
        { "[ 1, 2 ]", "the file must hold one JSON object" },
        { "{ \"discTitle\": \"x\" }", "\"rows\" is missing; it needs at least row 0" },
        { "{ \"rows\": [] }", "\"rows\" needs at least row 0" },
        { "{ \"rows\": {} }", "\"rows\" must be a list of rows" },
        { "{ \"rows\": [ 5 ] }", "\"rows[0]\" must be an object" },
        { "{ \"rows\": [ {}, { \"length\": 1.5 } ] }", "\"rows[1].length\" must be a whole number" },
        { "{ \"rows\": [ {}, { \"carrySamples\": 588 } ] }",
          "\"rows[1].carrySamples\" must lie between 0 and 587, not 588" },
        { "{ \"rows\": [ {}, { \"fileOffset\": -1 } ] }",
          "\"rows[1].fileOffset\" must lie between 0 and 2147483647, not -1" },
        { "{ \"rows\": [ {} ], \"dataRows\": [ { \"titel\": \"x\" } ] }", "unknown field \"dataRows[0].titel\"" },
        { "{ \"rows\": [ {} ], \"genre\": 3 }", "unknown field \"genre\"" },
        { "{ \"rows\": [ { \"isrc\": 12 } ] }", "\"rows[0].isrc\" must be a text" },
        { "{ \"rows\": [ {} ], \"audioLeadOutGap\": \"150\" }", "\"audioLeadOutGap\" must be a whole number" },
        { "{ \"rows\": [ {} ], \"formatVersion\": 2 }",
          "it was written by a later version of the program (format version 2, this one reads up to 1)" },
        { "{ \"rows\": [ {} ], \"formatVersion\": 0 }", "\"formatVersion\" must lie between 1 and 2147483647, not 0" },
        { "{ \"rows\": [ {} ], \"sources\": {} }", "\"sources\" must be a list of audio files" },
        { "{ \"rows\": [ {} ], \"sources\": [ { \"folder\": \"a\" } ] }", "\"sources[0].fileName\" is missing" },
        { "{ \"rows\": [ {} ], \"sources\": [ { \"fileName\": \"a.wav\", \"rate\": 1 } ] }",
          "unknown field \"sources[0].rate\"" },
        { "{ \"rows\": [ {} ], \"sources\": [ { \"fileName\": \"a.wav\", \"channels\": 4294967296 } ] }",
          "\"sources[0].channels\" must lie between 0 and 2147483647, not 4294967296" },
    };

    TemporaryFolder tmp;
    const auto file = tmp / "disc.json";

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        file.replaceWithText (c.json);
        CDItem project;
        // A title set beforehand shows whether a failed load clears the project.
        project.discTitle = "before";
        juce::String error;

        EXPECT_FALSE (projectFile::load (file, project, error));

        // An empty problem marks text that is not JSON at all; only the start of that message is
        // fixed.
        if (*c.problem == 0)
            EXPECT_TRUE (error.startsWith ("The project file " + file.getFullPathName() + " is not valid JSON: "))
                << error;
        else
            EXPECT_EQ (error, "The project file " + file.getFullPathName() + " is malformed: " + c.problem + ".");

        EXPECT_TRUE (project.discTitle.isEmpty());
        // After a reset rows is empty, since row 0 lives in firstRow.
        EXPECT_TRUE (project.rows.empty());
    }

    CDItem project;
    juce::String error;
    EXPECT_FALSE (projectFile::load (tmp / "none.json", project, error));
    EXPECT_EQ (error, "The project file " + (tmp / "none.json").getFullPathName() + " does not exist.");
}

// The project file lies in sub, so "../audio" resolves to tmp/audio and "iso" to sub/iso, while an
// absolute folder is kept as written.
TEST (ProjectFile, LoadsEveryFieldResolvesRelativeFoldersAndLaysTheProjectOut)
{
    TemporaryFolder tmp;
    const auto file = tmp / "sub" / "disc.json";
    file.getParentDirectory().createDirectory();

    // Opening checks that the rows' files exist; these are never read as audio here.
    for (auto* name : { "audio/a.wav", "abs/olute/b.flac", "sub/iso/v.iso" })
        (tmp / name).create();

    file.replaceWithText (juce::String (R"({
        "discTitle": "T", "discPerformer": "P", "discSongwriter": "S", "discComposer": "C", "discArranger": "A",
        "discMessage": "M", "discIdentification": "I", "genreCode": 5, "languageCode": 8, "mcn": "4006381333931",
        "audioLeadOutGap": 11250, "dataLeadInGap": 150,
        "rows": [
            { "track": 1, "index": 0, "length": 200, "isrc": "USRC12400001" },
            { "track": 1, "index": 1, "indexOffset": 10, "length": 300, "carrySamples": 7, "folder": "../audio",
              "fileName": "a.wav", "title": "t", "performer": "p", "songwriter": "s", "composer": "c", "arranger": "a", "message": "m" },
            { "track": 7, "index": 0, "length": 150 },
            { "track": 2, "index": 1, "length": 300, "fileOffset": 12, "folder": "ABSOLUTE", "fileName": "b.flac" }
        ],
        "dataRows": [ { "track": 9, "index": 1, "length": 400, "folder": "iso", "fileName": "v.iso" } ]
    })")
                              .replace ("ABSOLUTE", (tmp / "abs" / "olute").getFullPathName()));

    CDItem project;
    juce::String error;
    ASSERT_TRUE (projectFile::load (file, project, error)) << error;

    EXPECT_EQ (project.discTitle + project.discPerformer + project.discSongwriter + project.discComposer
                   + project.discArranger + project.discMessage + project.discIdentification,
               "TPSCAMI");
    EXPECT_EQ (project.genreCode, 5);
    EXPECT_EQ (project.languageCode, 8);
    EXPECT_EQ (project.mcn, "4006381333931");
    EXPECT_EQ (project.firstRow->length.getTotalFrames(), 200);
    EXPECT_EQ (project.firstRow->isrc, "USRC12400001");
    // The first JSON row becomes row 0 (firstRow), so only three land in rows.
    ASSERT_EQ (project.rows.size(), 3u);

    const auto& one = *project.rows[0];
    EXPECT_EQ (one.folder, (tmp / "audio").getFullPathName());
    EXPECT_EQ (one.indexOffset, 10);
    EXPECT_EQ (one.carrySamples, 7);
    EXPECT_EQ (one.title + one.performer + one.songwriter + one.composer + one.arranger + one.message, "tpscam");
    EXPECT_EQ (project.rows[2]->folder, (tmp / "abs" / "olute").getFullPathName());
    EXPECT_EQ (project.rows[2]->fileOffset.getTotalFrames(), 12);

    // The layout pass ran: track 7 became 2, and every start follows from the lengths.
    EXPECT_EQ (project.rows[1]->track, 2);
    // Row 0's 200 frames, row 1's 300 plus its index offset of 10, then the 150-frame pause.
    EXPECT_EQ (project.rows[2]->start.getTotalFrames(), 200 + 310 + 150);
    EXPECT_EQ (project.dataRows[0]->track, 3);
    EXPECT_EQ (project.dataRows[0]->folder, (tmp / "sub" / "iso").getFullPathName());
    // After the last audio row's 300 frames come the 11250-frame audio lead-out gap and the
    // 150-frame data lead-in gap.
    EXPECT_EQ (project.dataRows[0]->start.getTotalFrames(), 200 + 310 + 150 + 300 + 11250 + 150);

    // What toJSON writes loads back to the same JSON.
    const auto again = tmp / "sub" / "again.json";
    // RowStarts::include also writes each row's computed start.
    const projectFile::WriteOptions withStarts { projectFile::RowStarts::include, {} };
    again.replaceWithText (juce::JSON::toString (projectFile::toJSON (project, withStarts)));
    CDItem reloaded;
    ASSERT_TRUE (projectFile::load (again, reloaded, error)) << error;
    // Writing the reloaded project must give the same JSON, so every field survives a load and a
    // write.
    EXPECT_EQ (juce::JSON::toString (projectFile::toJSON (reloaded, withStarts)),
               juce::JSON::toString (projectFile::toJSON (project, withStarts)));
}

namespace
{
/** A project of the given files, one track each, laid out. */
void fillProject (CDItem& project, const juce::Array<juce::File>& files)
{
    // reset gives row 0; each file gets its own track of 300 frames at index 1, whatever the
    // file's length.
    project.reset();
    auto track = 1;

    for (auto& file : files)
        project.rows.push_back (fileRow (track++, 1, file, 300));

    project.layoutProject();
}
} // namespace

TEST (ProjectFile, SavedFoldersAreRelativeSoThatAMovedFolderKeepsWorking)
{
    TemporaryFolder tmp;
    const auto work = tmp / "work";
    (work / "audio").createDirectory();
    const auto a = makeCDTone (work / "audio" / "a.wav", 588 * 400);
    const auto b = makeTone (work / "b.flac", 588 * 500, "-r 44100 -c 2 -b 24");

    CDItem project;
    fillProject (project, { a, b });
    project.discTitle = "Album";
    project.rows[0]->isrc = "DEA123400001";

    juce::String error;
    ASSERT_TRUE (projectFile::save (project, work / "disc.json", error)) << error;

    const auto saved = juce::JSON::parse (work / "disc.json");
    EXPECT_EQ ((int) saved["formatVersion"], projectFile::formatVersion);
    // JSON rows[0] is row 0, so a's row is rows[1]; a lies in audio, and b lies beside the project
    // file, which is written as ".".
    EXPECT_EQ (saved["rows"][1]["folder"].toString(), "audio");
    EXPECT_EQ (saved["rows"][2]["folder"].toString(), ".");
    EXPECT_EQ (saved["sources"][0]["folder"].toString(), "audio");
    EXPECT_EQ (saved["sources"][1]["format"].toString(), "FLAC file");
    EXPECT_EQ ((int) saved["sources"][1]["bitsPerSample"], 24);
    // 588 * 500 = 294000: the source record keeps the file's own length, not the row's 300 frames.
    EXPECT_EQ ((juce::int64) saved["sources"][1]["sampleFrames"], 588 * 500);

    const auto moved = tmp / "moved";
    // Moving the whole folder keeps every saved relative path valid.
    ASSERT_TRUE (work.moveFileTo (moved));

    CDItem reopened;
    ASSERT_TRUE (projectFile::load (moved / "disc.json", reopened, error)) << error;
    EXPECT_EQ (reopened.rows[0]->getSourceFile(), moved / "audio" / "a.wav");
    EXPECT_EQ (reopened.rows[1]->getSourceFile(), moved / "b.flac");
    EXPECT_EQ (reopened.discTitle, "Album");
    EXPECT_EQ (reopened.rows[0]->isrc, "DEA123400001");

    // Saved again beside the moved audio, the file is the same as before the move.
    ASSERT_TRUE (projectFile::save (reopened, moved / "again.json", error)) << error;
    // Identical text shows that no absolute path was written.
    EXPECT_EQ ((moved / "again.json").loadFileAsString(), (moved / "disc.json").loadFileAsString());
}

// Each missing or changed file gets one line after the header, and the load fails without filling
// the project; same.wav is unchanged and is not listed.
TEST (ProjectFile, MissingAndChangedAudioFilesAreEachListedAndNothingIsLoaded)
{
    TemporaryFolder tmp;
    const auto gone = makeCDTone (tmp / "gone.wav", 588 * 300);
    const auto shorter = makeCDTone (tmp / "shorter.wav", 588 * 400);
    const auto deeper = makeCDTone (tmp / "deeper.wav", 588 * 300);
    const auto text = makeCDTone (tmp / "text.wav", 588 * 300);
    const auto same = makeCDTone (tmp / "same.wav", 588 * 300);

    CDItem project;
    fillProject (project, { gone, shorter, deeper, text, same });
    const auto file = tmp / "disc.json";
    juce::String error;
    ASSERT_TRUE (projectFile::save (project, file, error)) << error;

    gone.deleteFile();
    // Rewritten at the same paths: shorter with 200 frames, deeper at 24 bits with the same
    // length.
    makeCDTone (shorter, 588 * 200);
    makeTone (deeper, 588 * 300, "-r 44100 -c 2 -b 24");
    text.replaceWithText ("not audio"); // which only the DDP images' raw format still reads

    CDItem reopened;
    reopened.discTitle = "before";
    EXPECT_FALSE (projectFile::load (file, reopened, error));
    const auto cd = [] (int frames) {
        return "WAV file, 44100 Hz, 16 bit, 2 channels, " + juce::String (frames) + " sample frames";
    };
    // Each line gives what the file is now and what the project recorded; deeper keeps 588 * 300 =
    // 176400 frames, so only its depth differs.
    EXPECT_EQ (error, "The project file " + file.getFullPathName() + " names audio files that are missing or changed:\n"
                          + gone.getFullPathName() + ": not found\n" + shorter.getFullPathName() + ": changed: now "
                          + cd (588 * 200) + ", was " + cd (588 * 400) + "\n" + deeper.getFullPathName()
                          + ": changed: now WAV file, 44100 Hz, 24 bit, 2 channels, 176400 sample frames, was "
                          + cd (588 * 300) + "\n" + text.getFullPathName()
                          + ": changed: now Raw data file, 44100 Hz, 16 bit, 2 channels, 2 sample frames, was "
                          + cd (588 * 300));
    EXPECT_TRUE (reopened.rows.empty());
    EXPECT_TRUE (reopened.discTitle.isEmpty());
}

// a.wav and b.wav are found in the moved folder under their names and are taken only where they
// match the record; kept.wav is not there and is checked where the project says.
TEST (ProjectFile, MovedAudioIsTakenFromTheNamedFolderOnlyWhereItIsTheSameAudio)
{
    TemporaryFolder tmp;
    (tmp / "audio").createDirectory();
    const auto a = makeCDTone (tmp / "audio" / "a.wav", 588 * 300);
    const auto b = makeCDTone (tmp / "audio" / "b.wav", 588 * 400);
    const auto kept = makeCDTone (tmp / "kept.wav", 588 * 300);

    CDItem project;
    fillProject (project, { a, b, kept });
    const auto file = tmp / "disc.json";
    juce::String error;
    ASSERT_TRUE (projectFile::save (project, file, error)) << error;

    // a.wav moved as it was; b.wav lies there too, but cut; kept.wav never moved.
    const auto moved = tmp / "elsewhere";
    ASSERT_TRUE ((tmp / "audio").moveFileTo (moved));
    // b.wav in the moved folder is rewritten with 100 frames, 58800 samples, against the 400
    // frames, 235200 samples, on record.
    makeCDTone (moved / "b.wav", 588 * 100);

    projectFile::LoadOptions options;
    options.movedAudioFolder = moved;
    CDItem reopened;
    // Audio that differs gives audioMissingOrChanged rather than a plain failure.
    EXPECT_EQ (projectFile::load (file, reopened, error, options), projectFile::LoadResult::audioMissingOrChanged);
    // Dropping the header line leaves only b.wav's line: a.wav matched in the moved folder and
    // kept.wav in place.
    EXPECT_EQ (error.fromFirstOccurrenceOf ("\n", false, false),
               (moved / "b.wav").getFullPathName()
                   + ": changed: now WAV file, 44100 Hz, 16 bit, 2 channels, 58800 sample frames, was WAV file, "
                     "44100 Hz, 16 bit, 2 channels, 235200 sample frames");

    // With b.wav as it was, every row finds its audio: the moved ones in the folder, the other in place.
    makeCDTone (moved / "b.wav", 588 * 400);
    ASSERT_EQ (projectFile::load (file, reopened, error, options), projectFile::LoadResult::loaded) << error;
    EXPECT_EQ (reopened.rows[0]->getSourceFile(), moved / "a.wav");
    EXPECT_EQ (reopened.rows[1]->getSourceFile(), moved / "b.wav");
    EXPECT_EQ (reopened.rows[2]->getSourceFile(), kept);

    // A malformed file is told apart from missing audio.
    file.replaceWithText ("{ \"rows\": 3 }");
    EXPECT_EQ (projectFile::load (file, reopened, error, options), projectFile::LoadResult::failed);
}
