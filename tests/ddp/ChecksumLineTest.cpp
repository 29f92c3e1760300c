/*
 * Checks the parser and verifier of MD5 checksum lists. A table of single lines shows which
 * layouts parseLine accepts and what hash and name it yields. A list produced by the md5sum tool,
 * upper-cased and given CRLF ends, is then passed to verify, which reports each matched entry
 * through a callback and should raise no message box.
 */
#include "ddp/ChecksumList.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

TEST (ChecksumLine, ReadsTheFormsOtherToolsWriteAndRefusesTheRest)
{
    const juce::String md5 = "0123456789abcdef0123456789abcdef";

    struct Case
    {
        juce::String line;
        bool accepted;
        juce::String name;
    };

    // Accepted lines put either one space and a star or two spaces before the name, and neither
    // hex case nor a trailing CR or CRLF matters. The name is everything after that separator, so
    // three spaces leave " spaced name" with one leading space. Refused are a lone space, a tab, a
    // 31-digit hash, a non-hex digit, a name containing ".." and an empty name.
    const std::vector<Case> cases {
        { md5 + " *IMAGE.DAT", true, "IMAGE.DAT" },
        { md5 + "  IMAGE.DAT", true, "IMAGE.DAT" },
        { md5.toUpperCase() + " *DDPID\r", true, "DDPID" },
        { md5.toUpperCase() + "  DDPMS\r\n", true, "DDPMS" },
        { md5 + "   spaced name", true, " spaced name" },
        { md5 + " IMAGE.DAT", false, {} },
        { md5 + "\t*IMAGE.DAT", false, {} },
        { md5.substring (1) + "  IMAGE.DAT", false, {} },
        { md5.replace ("a", "g") + "  IMAGE.DAT", false, {} },
        { md5 + "  ../IMAGE.DAT", false, {} },
        { md5 + " *..", false, {} },
        { md5 + " *", false, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.line.toStdString());
        checksumList::Entry entry;
        EXPECT_EQ (checksumList::parseLine (c.line, entry), c.accepted);

        if (c.accepted)
        {
            // Upper-case input must still come back equal to the lower-case md5, so the hash is
            // stored lower-cased.
            EXPECT_EQ (entry.md5, md5);
            EXPECT_EQ (entry.fileName, c.name);
        }
    }
}

TEST (ChecksumLine, VerifyAcceptsMd5sumsOwnListInUpperCaseWithCRLF)
{
    TemporaryFolder tmp;
    const auto folder = tmp.get();
    (folder / "DDPID").replaceWithText ("DDP 2.00");
    // 588 stereo samples fill one 2352-byte CD frame, so this is ten frames of tone.
    makeCDTone (folder / "IMAGE.DAT", 588 * 10);

    // md5sum's text-mode output ("hash  name"), upper-cased, with CRLF line ends.
    juce::String output;
    ASSERT_TRUE (runTool ({ "sh", "-c",
                            "cd '" + folder.getFullPathName()
                                + "' && md5sum DDPID IMAGE.DAT | tr a-f A-F | sed 's/$/\\r/' > "
                                  "MD5-Checksum.md5" },
                          &output))
        << output;
    // Guards the premise: without the sed step the list would have plain LF ends and the CRLF case
    // would go untested.
    ASSERT_TRUE ((folder / "MD5-Checksum.md5").loadFileAsString().contains ("  IMAGE.DAT\r\n"));

    ScriptedInteraction ui;
    juce::StringArray matched;
    EXPECT_TRUE (
        checksumList::verify (folder, ui, [&matched] (const checksumList::Entry& e) { matched.add (e.fileName); }));
    EXPECT_EQ (matched, juce::StringArray ({ "DDPID", "IMAGE.DAT" }));
    EXPECT_TRUE (ui.boxes.empty()) << ui.transcript().joinIntoString ("\n");
}
