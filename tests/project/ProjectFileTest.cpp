#include "project/ProjectFile.h"
#include "support/FilesetFixtures.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

TEST (ProjectFile, MalformedFilesNameWhatIsWrongAndLeaveTheProjectReset)
{
    struct Case
    {
        const char* json;
        const char* problem; ///< after "is malformed: "; empty for text that is not JSON
    };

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
    };

    TemporaryFolder tmp;
    const auto file = tmp / "disc.json";

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        file.replaceWithText (c.json);
        CDItem project;
        project.discTitle = "before";
        juce::String error;

        EXPECT_FALSE (projectFile::load (file, project, error));

        if (*c.problem == 0)
            EXPECT_TRUE (error.startsWith ("The project file " + file.getFullPathName() + " is not valid JSON: "))
                << error;
        else
            EXPECT_EQ (error, "The project file " + file.getFullPathName() + " is malformed: " + c.problem + ".");

        EXPECT_TRUE (project.discTitle.isEmpty());
        EXPECT_TRUE (project.rows.empty());
    }

    CDItem project;
    juce::String error;
    EXPECT_FALSE (projectFile::load (tmp / "none.json", project, error));
    EXPECT_EQ (error, "The project file " + (tmp / "none.json").getFullPathName() + " does not exist.");
}

TEST (ProjectFile, LoadsEveryFieldResolvesRelativeFoldersAndLaysTheProjectOut)
{
    TemporaryFolder tmp;
    const auto file = tmp / "sub" / "disc.json";
    file.getParentDirectory().createDirectory();
    file.replaceWithText (R"({
        "discTitle": "T", "discPerformer": "P", "discSongwriter": "S", "discComposer": "C", "discArranger": "A",
        "discMessage": "M", "discIdentification": "I", "genreCode": 5, "languageCode": 8, "mcn": "4006381333931",
        "audioLeadOutGap": 11250, "dataLeadInGap": 150,
        "rows": [
            { "track": 1, "index": 0, "length": 200, "isrc": "USRC12400001" },
            { "track": 1, "index": 1, "indexOffset": 10, "length": 300, "carrySamples": 7, "folder": "../audio",
              "fileName": "a.wav", "title": "t", "performer": "p", "songwriter": "s", "composer": "c", "arranger": "a", "message": "m" },
            { "track": 7, "index": 0, "length": 150 },
            { "track": 2, "index": 1, "length": 300, "fileOffset": 12, "folder": "/abs/olute", "fileName": "b.flac" }
        ],
        "dataRows": [ { "track": 9, "index": 1, "length": 400, "folder": "iso", "fileName": "v.iso" } ]
    })");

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
    ASSERT_EQ (project.rows.size(), 3u);

    const auto& one = *project.rows[0];
    EXPECT_EQ (one.folder, (tmp / "audio").getFullPathName());
    EXPECT_EQ (one.indexOffset, 10);
    EXPECT_EQ (one.carrySamples, 7);
    EXPECT_EQ (one.title + one.performer + one.songwriter + one.composer + one.arranger + one.message, "tpscam");
    EXPECT_EQ (project.rows[2]->folder, "/abs/olute");
    EXPECT_EQ (project.rows[2]->fileOffset.getTotalFrames(), 12);

    // The layout pass ran: track 7 became 2, and every start follows from the lengths.
    EXPECT_EQ (project.rows[1]->track, 2);
    EXPECT_EQ (project.rows[2]->start.getTotalFrames(), 200 + 310 + 150);
    EXPECT_EQ (project.dataRows[0]->track, 3);
    EXPECT_EQ (project.dataRows[0]->folder, (tmp / "sub" / "iso").getFullPathName());
    EXPECT_EQ (project.dataRows[0]->start.getTotalFrames(), 200 + 310 + 150 + 300 + 11250 + 150);

    // What toJSON writes loads back to the same JSON.
    const auto again = tmp / "sub" / "again.json";
    again.replaceWithText (juce::JSON::toString (projectFile::toJSON (project, true)));
    CDItem reloaded;
    ASSERT_TRUE (projectFile::load (again, reloaded, error)) << error;
    EXPECT_EQ (juce::JSON::toString (projectFile::toJSON (reloaded, true)),
               juce::JSON::toString (projectFile::toJSON (project, true)));
}
