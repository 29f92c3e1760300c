/*
 * Drives the vantrell command line through make, info and verify. It checks that the project
 * files, filesets, cue sheets and PQ sheets describing one disc agree with each other and with
 * outside tools: md5sum, cdrdao, libcdio, genisoimage, the poppler PDF tools and Python's
 * jsonschema. Every run goes through vantrellRun, which sets XDG_CONFIG_HOME inside the test's
 * temporary folder. infoJSON reads a fileset back as the JSON that info prints, and discSummary
 * flattens such JSON into lines, so two discs compare with one EXPECT_EQ whatever rows describe
 * them. makeFileset and makeEnhancedFileset build the shared fixtures by running make --project on
 * a hand-written project file.
 */
#include "support/CliRun.h"
#include "support/FilesetFixtures.h"
#include "support/SheetReaders.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
// Gives the child process an XDG_CONFIG_HOME of the config folder inside tmp, so each run's
// configuration folder lies inside its test's temporary folder; runs that share one tmp share that
// folder.
CliResult vantrellRun (const TemporaryFolder& tmp, const juce::StringArray& arguments)
{
    return runCli (arguments, { "XDG_CONFIG_HOME=" + (tmp / "config").getFullPathName() });
}

juce::var infoJSON (const TemporaryFolder& tmp, const juce::File& fileset)
{
    // info --json prints the fileset in project form, which is what discSummary takes and what the
    // first test makes again.
    const auto info = vantrellRun (tmp, { "info", fileset.getFullPathName(), "--json" });
    // EXPECT rather than ASSERT: a failing info is recorded, but the parse still runs on whatever
    // was printed, and the caller's comparisons then fail along with it.
    EXPECT_EQ (info.status, 0) << info.err;
    return juce::JSON::parse (info.out);
}

/** What a disc is, whatever rows describe it: the disc data and every index point with its time,
    ISRC and CD-Text; a row's silence before its audio counts into its length. */
juce::StringArray discSummary (const juce::var& project)
{
    // Requires a "rows" array in project; a disc field the project lacks prints as its key and "="
    // with nothing after.
    juce::StringArray lines;

    for (auto* key : { "discTitle", "discPerformer", "discSongwriter", "mcn", "genreCode", "languageCode" })
        lines.add (juce::String (key) + "=" + project[key].toString());

    // The printed lengths chain the starts: each start is the previous start plus its len, as in
    // 150 + 410 = 560 and 560 + 150 = 710 in the first test. indexOffset is added to length, so a
    // row with length 450 and indexOffset 5 prints len 455.
    for (auto& row : *project["rows"].getArray())
        lines.add (row["track"].toString() + "/" + row["index"].toString() + " start " + row["start"].toString()
                   + " len " + juce::String ((int) row["length"] + (int) row["indexOffset"]) + " isrc "
                   + row["isrc"].toString() + " title " + row["title"].toString() + " performer "
                   + row["performer"].toString());

    return lines;
}

/** A disc of three tracks with a pause, an index 2 point, titles, ISRCs and an MCN, written by
    make --project into out. */
void makeFileset (const TemporaryFolder& tmp, const juce::File& out)
{
    (tmp / "audio").createDirectory();
    // 600 CD frames of 588 stereo sample frames each; rows 1/1 and 1/2 take 300 frames each from
    // it, the second from fileOffset 300.
    makeCDTone (tmp / "audio" / "a.wav", 588 * 600);
    // A 24-bit FLAC of 450 frames plus 17 sample frames, matching carrySamples 17 in its row; 150
    // + 300 + 300 + 75 + 5 + 450 = 1280 whole frames, and the 17 samples make the PQ sheet's 1281.
    makeTone (tmp / "audio" / "b.flac", 588 * 450 + 17, "-r 44100 -c 2 -b 24");
    (tmp / "disc.json").replaceWithText (R"({
        "discTitle": "Masters", "discPerformer": "Band", "mcn": "4006381333931",
        "rows": [
            { "track": 1, "index": 0, "length": 150, "isrc": "DEA123400001" },
            { "track": 1, "index": 1, "length": 300, "folder": "audio", "fileName": "a.wav", "title": "One" },
            { "track": 1, "index": 2, "length": 300, "fileOffset": 300, "folder": "audio", "fileName": "a.wav" },
            { "track": 2, "index": 0, "length": 75, "isrc": "DEA123400002" },
            { "track": 2, "index": 1, "indexOffset": 5, "length": 450, "carrySamples": 17, "folder": "audio",
              "fileName": "b.flac", "title": "Two", "performer": "Guest" }
        ]
    })");
    const auto made = vantrellRun (
        tmp, { "make", "--project", (tmp / "disc.json").getFullPathName(), "--out", out.getFullPathName() });
    // ASSERT inside a void helper only returns from the helper; the calling test records the
    // failure and goes on.
    ASSERT_EQ (made.status, 0) << made.err;
}

/** An Enhanced CD: one audio track, and a data session of genisoimage's volume. */
void makeEnhancedFileset (const TemporaryFolder& tmp, const juce::File& out)
{
    makeCDTone (tmp / "a.wav", 588 * 600);
    (tmp / "tree").createDirectory();
    (tmp / "tree" / "readme.txt").replaceWithText ("hello");
    // genisoimage builds an ISO 9660 volume with Rock Ridge (-R) and Joliet (-J) names from the
    // tree folder, the source of the data track v.iso.
    ASSERT_TRUE (expectToolSucceeds ({ "genisoimage", "-quiet", "-R", "-J", "-o", (tmp / "v.iso").getFullPathName(),
                                       (tmp / "tree").getFullPathName() }));
    (tmp / "disc.json").replaceWithText (R"({ "audioLeadOutGap": 11250, "dataLeadInGap": 150,
        "rows": [ { "track": 1, "index": 0, "length": 150 },
                  { "track": 1, "index": 1, "length": 600, "folder": ".", "fileName": "a.wav" } ],
        "dataRows": [ { "track": 2, "index": 0, "length": 150 },
                      { "track": 2, "index": 1, "length": 200, "folder": ".", "fileName": "v.iso" } ] })");
    // In the project above, audioLeadOutGap 11250 frames is 02:30:00 and dataLeadInGap 150 is
    // 00:02:00, the gap and lead-in that the PQ sheet test reads back.
    const auto made = vantrellRun (
        tmp, { "make", "--project", (tmp / "disc.json").getFullPathName(), "--out", out.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
}
} // namespace

// A round trip. make --save-project writes a project from two files, fields are filled in as an
// editor would, and make --project builds a fileset. info --json reads that fileset back, and the
// printed JSON, made again, must give byte-equal files. Then one source is rewritten, and the same
// project must be refused.
TEST (Masters, ProjectFileMakeInfoAndProjectFileAgainGiveTheSameDisc)
{
    TemporaryFolder tmp;
    const auto b = makeCDTone (tmp / "b.wav", 588 * 400);
    // 588 * 350 + 5 = 205805 sample frames, the "was" count in the change message below.
    const auto a = makeCDTone (tmp / "a.wav", 588 * 350 + 5);
    const auto saved = tmp / "disc.json";

    // The typed order is kept: b before a.
    const auto save = vantrellRun (
        tmp, { "make", "--save-project", saved.getFullPathName(), b.getFullPathName(), a.getFullPathName() });
    ASSERT_EQ (save.status, 0) << save.err;
    // With --save-project only the project is written, announced on stdout.
    EXPECT_EQ (save.out, "Saved " + saved.getFullPathName() + "\n");

    auto project = juce::JSON::parse (saved);
    // Two rows per file, a pause row and then an audio row, so the audio rows sit at indexes 1 and
    // 3; the sources lie beside disc.json, and folder is written as ".".
    ASSERT_EQ (project["rows"].size(), 4);
    EXPECT_EQ (project["rows"][1]["fileName"].toString(), "b.wav");
    EXPECT_EQ (project["rows"][3]["fileName"].toString(), "a.wav");
    EXPECT_EQ (project["rows"][1]["folder"].toString(), ".");

    // What a user fills in with an editor.
    auto* root = project.getDynamicObject();
    root->setProperty ("discTitle", "Filled In");
    root->setProperty ("mcn", "4006381333931");
    // ISRCs go on the index 0 rows and titles on the index 1 rows, which is where the summary
    // lines below show them.
    project["rows"][0].getDynamicObject()->setProperty ("isrc", "DEA123400001");
    project["rows"][1].getDynamicObject()->setProperty ("title", "Bee");
    project["rows"][2].getDynamicObject()->setProperty ("isrc", "DEA123400002");
    project["rows"][3].getDynamicObject()->setProperty ("title", "Ay");
    // Written back over the saved project, so the make below reads the edited file.
    saved.replaceWithText (juce::JSON::toString (project));

    const auto first = tmp / "first";
    const auto made =
        vantrellRun (tmp, { "make", "--project", saved.getFullPathName(), "--out", first.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;

    const auto read = infoJSON (tmp, first);
    EXPECT_EQ ((int) read["formatVersion"], 1);
    EXPECT_EQ (discSummary (read), juce::StringArray ({ "discTitle=Filled In", "discPerformer=", "discSongwriter=",
                                                        "mcn=4006381333931", "genreCode=0", "languageCode=9",
                                                        "1/0 start 0 len 150 isrc DEA123400001 title  performer ",
                                                        "1/1 start 150 len 410 isrc  title Bee performer ",
                                                        "2/0 start 560 len 150 isrc DEA123400002 title  performer ",
                                                        "2/1 start 710 len 361 isrc  title Ay performer " }));

    // The printed project is itself a project file: made again, it gives the same fileset.
    const auto printed = tmp / "printed.json";
    printed.replaceWithText (juce::JSON::toString (read));
    const auto second = tmp / "second";
    const auto again =
        vantrellRun (tmp, { "make", "--project", printed.getFullPathName(), "--out", second.getFullPathName() });
    ASSERT_EQ (again.status, 0) << again.err;
    EXPECT_EQ (discSummary (infoJSON (tmp, second)), discSummary (read));

    // All six files, the MD5 list included, must match byte for byte, so making the disc from the
    // printed info JSON gives the same fileset as the edited project.
    for (auto* name : { "IMAGE.DAT", "PQDESCR", "CDTEXT.BIN", "DDPID", "DDPMS", "MD5-Checksum.md5" })
        EXPECT_EQ (fileBytes (second / name), fileBytes (first / name)) << name;

    // A source that changed after saving stops the next make, naming the file.
    makeCDTone (a, 588 * 100);
    const auto changed =
        vantrellRun (tmp, { "make", "--project", saved.getFullPathName(), "--out", (tmp / "third").getFullPathName() });
    // Exit status 1 and no output folder: the source check comes before anything is written.
    EXPECT_EQ (changed.status, 1);
    EXPECT_TRUE (changed.err.contains (
        "names audio files that are missing or changed:\n" + a.getFullPathName()
        + ": changed: now WAV file, 44100 Hz, 16 bit, 2 channels, 58800 sample frames, was WAV file, 44100 Hz, 16 "
          "bit, 2 channels, 205805 sample frames\n"))
        << changed.err;
    EXPECT_FALSE ((tmp / "third").exists());
}

// The schema in docs must accept every project the program writes (one from --save-project, one
// printed by info --json) and the hand-written disc.json of makeFileset. It must also reject each
// project the loader calls malformed.
TEST (Masters, ProjectFilesTheProductWritesFollowTheSchema)
{
    TemporaryFolder tmp;
    const auto out = tmp / "fileset";
    makeFileset (tmp, out);
    const auto a = tmp / "audio" / "a.wav";
    const auto saved = tmp / "saved.json";
    ASSERT_EQ (vantrellRun (tmp, { "make", "--save-project", saved.getFullPathName(), a.getFullPathName() }).status, 0);
    (tmp / "info.json").replaceWithText (juce::JSON::toString (infoJSON (tmp, out)));

    // The script first checks that the schema is itself a valid Draft 2020-12 schema, then
    // validates each file named after it; any failure raises an exception and gives a non-zero
    // exit.
    const juce::String validate = "import json, sys, jsonschema\n"
                                  "schema = json.load (open (sys.argv[1]))\n"
                                  "jsonschema.Draft202012Validator.check_schema (schema)\n"
                                  "for name in sys.argv[2:]:\n"
                                  "    jsonschema.Draft202012Validator (schema).validate (json.load (open (name)))\n";
    // VANTRELL_SOURCE_DIR comes from the build and locates the schema kept with the sources.
    const auto schema = juce::File (VANTRELL_SOURCE_DIR).getChildFile ("docs/project-file.schema.json");

    EXPECT_TRUE (expectToolSucceeds ({ "python3", "-c", validate, schema.getFullPathName(), saved.getFullPathName(),
                                       (tmp / "info.json").getFullPathName(), (tmp / "disc.json").getFullPathName() }));

    // What the loader refuses, the schema refuses too.
    const char* refused[] = {
        R"({ "rows": [] })",
        R"({ "discTitle": "x" })",
        R"({ "rows": [ {} ], "formatVersion": 2 })",
        R"({ "rows": [ { "carrySamples": 588 } ] })",
        R"({ "rows": [ { "titel": "x" } ] })",
        R"({ "rows": [ { "length": -1 } ] })",
        R"({ "rows": [ {} ], "sources": [ { "folder": "." } ] })",
        R"({ "rows": [ {} ], "sources": [ { "fileName": "a.wav", "sampleFrames": "many" } ] })",
        R"({ "rows": [ {} ], "mcn": 4006381333931 })",
    };

    // Each refused project breaks one rule: empty rows, no rows, formatVersion 2, a carrySamples
    // of a whole 588-sample frame, a misspelled key, a negative length, a source without fileName,
    // sampleFrames given as a string, or an MCN given as a number.
    for (auto* json : refused)
    {
        SCOPED_TRACE (json);
        const auto file = tmp / "refused.json";
        file.replaceWithText (json);
        const auto loaded =
            vantrellRun (tmp, { "make", "--project", file.getFullPathName(), "--out", (tmp / "x").getFullPathName() });
        EXPECT_EQ (loaded.status, 1);
        EXPECT_TRUE (loaded.err.contains ("is malformed")) << loaded.err;
        // runTool returns false on python's non-zero exit, meaning the schema refused the file
        // too.
        EXPECT_FALSE (runTool ({ "python3", "-c", validate, schema.getFullPathName(), file.getFullPathName() }));
    }
}

// A fileset whose MD5 list is in md5sum's own format must still verify, and make --from-ddp must
// copy it byte for byte. Once IMAGE.DAT is damaged, the same copy must be refused.
TEST (Masters, AnotherFilesetIsCopiedByteForByteAndItsMd5ListFormsAreRead)
{
    TemporaryFolder tmp;
    const auto original = tmp / "original";
    makeFileset (tmp, original);

    // md5sum's own list: two spaces, upper-case digits, CR LF line ends.
    ASSERT_TRUE (expectToolSucceeds ({ "/bin/sh", "-c",
                                       "cd \"$1\" && md5sum DDPID DDPMS PQDESCR IMAGE.DAT CDTEXT.BIN | tr a-f A-F | "
                                       "sed 's/$/\\r/' > MD5-Checksum.md5",
                                       "sh", original.getFullPathName() }));
    // The list above replaced the one make wrote, and verify must read its two-space, upper-case,
    // CR LF form; it reports files in the order the list names them.
    const auto verified = vantrellRun (tmp, { "verify", original.getFullPathName() });
    EXPECT_EQ (verified.status, 0) << verified.err;
    EXPECT_EQ (verified.out, "DDPID: OK\nDDPMS: OK\nPQDESCR: OK\nIMAGE.DAT: OK\nCDTEXT.BIN: OK\n");

    const auto copy = tmp / "copy";
    const auto made =
        vantrellRun (tmp, { "make", "--from-ddp", original.getFullPathName(), "--out", copy.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
    EXPECT_FALSE (made.err.contains ("differ")) << made.err;

    // MD5-Checksum.md5 is left out here: the original's was rewritten in md5sum's form above, so
    // the copy's list is checked with md5sumAcceptsChecksumList instead.
    for (auto* name : { "IMAGE.DAT", "PQDESCR", "CDTEXT.BIN", "DDPID", "DDPMS" })
        EXPECT_EQ (fileBytes (copy / name), fileBytes (original / name)) << name;

    EXPECT_EQ (discSummary (infoJSON (tmp, copy)), discSummary (infoJSON (tmp, original)));
    EXPECT_TRUE (md5sumAcceptsChecksumList (copy));

    // A damaged original is refused before anything is written.
    {
        // A FileOutputStream opened on an existing file keeps its content; setPosition moves to
        // byte 1000 and writeByte overwrites one byte, so the size stays the same and only the
        // checksum changes.
        juce::FileOutputStream image (original / "IMAGE.DAT");
        image.setPosition (1000);
        image.writeByte ('x');
    }

    const auto damaged =
        vantrellRun (tmp, { "make", "--from-ddp", original.getFullPathName(), "--out", (tmp / "x").getFullPathName() });
    EXPECT_EQ (damaged.status, 1);
    EXPECT_TRUE (damaged.err.contains ("The MD5 checksum of IMAGE.DAT does not match MD5-Checksum.md5."))
        << damaged.err;
    EXPECT_FALSE ((tmp / "x").exists());
}

// Each case alters a copy of the original in a way a --from-ddp copy cannot reproduce. Without
// --yes, make prints the difference and the prompt followed by "-> No", exits 1 and writes
// nothing. With --yes it shows "-> Yes" and exits 0.
TEST (Masters, WhatACopyCannotReproduceIsToldBeforeWriting)
{
    TemporaryFolder tmp;
    const auto original = tmp / "original";
    makeFileset (tmp, original);

    struct Case
    {
        const char* name;
        // Edits the copied fileset folder in place.
        std::function<void (const juce::File& folder)> change;
        juce::String difference;
    };

    const std::vector<Case> cases {
        { "second CD-Text block", addSecondCDTextBlock,
          "CD-Text: the original holds 2 language blocks; the new fileset keeps only the one that was read" },
        { "frames after the lead-out",
          [] (const juce::File& folder) {
              juce::FileOutputStream image (folder / "IMAGE.DAT"); // positioned at the end
              // Appends three 2352-byte frames of zeros after the end of the image.
              image.writeRepeatedByte (0, 2352 * 3);
          },
          "Image: IMAGE.DAT holds 3 frames after the lead-out, which the new image leaves out" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case's folder is named after the case, so the copies don't collide inside tmp.
        const auto changed = tmp / c.name;
        ASSERT_TRUE (original.copyDirectoryTo (changed));
        c.change (changed);
        (changed / "MD5-Checksum.md5").deleteFile();

        // The change leaves the MD5 list stale, and the list was deleted just above so that the
        // checksum refusal from the previous test doesn't come before the difference report.
        const auto refused = vantrellRun (
            tmp, { "make", "--from-ddp", changed.getFullPathName(), "--out", (tmp / "no").getFullPathName() });
        EXPECT_EQ (refused.status, 1);
        EXPECT_TRUE (refused.err.contains ("DDP Fileset\nThe fileset written from " + changed.getFullPathName()
                                           + " will differ from the original:\n" + c.difference
                                           + "\n\nWrite it anyway?\n-> No\n"))
            << refused.err;
        EXPECT_FALSE ((tmp / "no").exists());

        // Each accepted copy gets its own folder, named from the case.
        const auto accepted =
            vantrellRun (tmp, { "make", "--from-ddp", changed.getFullPathName(), "--out",
                                (tmp / (juce::String (c.name) + " copy")).getFullPathName(), "--yes" });
        EXPECT_EQ (accepted.status, 0) << accepted.err;
        EXPECT_TRUE (accepted.err.contains ("Write it anyway?\n-> Yes\n")) << accepted.err;
    }
}

// A fileset made from a cue sheet, and the cue sheet that info exports from it, must give cdrdao,
// libcdio and the fileset's own PQ data the same times, counted in frames at 75 a second.
TEST (Masters, CueSheetMakeAndExportedCueSheetGiveTheSameTimesToCdrdaoAndLibcdio)
{
    TemporaryFolder tmp;
    const auto cue = writeCueSheetFixture (tmp.get());

    const auto out = tmp / "fileset";
    const auto made = vantrellRun (tmp, { "make", "--cue", cue.getFullPathName(), "--out", out.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;

    // The image holds the disc from 00:00:00, so its cue sheet takes the name libcdio's image
    // driver reads the data from.
    const auto exported = out / "IMAGE.cue";
    const auto info = vantrellRun (tmp, { "info", out.getFullPathName(), "--cue", exported.getFullPathName() });
    ASSERT_EQ (info.status, 0) << info.err;
    // Times are minutes:seconds:frames at 75 frames a second, so 00:03:33 is 3 × 75 + 33 = 258 and
    // 00:08:10 is 610; every line ends in CR LF.
    EXPECT_EQ (exported.loadFileAsString(), "CATALOG 4006381333931\r\n"
                                            "TITLE \"Cue Album\"\r\n"
                                            "PERFORMER \"Cue Band\"\r\n"
                                            "FILE \"IMAGE.DAT\" BINARY\r\n"
                                            "  TRACK 01 AUDIO\r\n"
                                            "    ISRC DEA123400001\r\n"
                                            "    TITLE \"First\"\r\n"
                                            "    INDEX 00 00:00:00\r\n"
                                            "    INDEX 01 00:02:00\r\n"
                                            "    INDEX 02 00:03:33\r\n"
                                            "  TRACK 02 AUDIO\r\n"
                                            "    ISRC DEA123400002\r\n"
                                            "    INDEX 00 00:08:00\r\n"
                                            "    INDEX 01 00:08:10\r\n"
                                            "  TRACK 03 AUDIO\r\n"
                                            "    INDEX 00 00:14:00\r\n"
                                            "    INDEX 01 00:15:00\r\n");

    // cdrdao: the imported cue's stream lacks the disc's first 2 seconds, the image holds them.
    juce::StringArray shifted;

    // Each cdrdao line is "track/index frames". The text up to and including the first space is
    // kept and 150 is added to the number, so "1/1 0" becomes "1/1 150".
    for (auto& time : cdrdaoTimes (cue))
        shifted.add (time.upToFirstOccurrenceOf (" ", true, false)
                     + juce::String (time.fromFirstOccurrenceOf (" ", false, false).getIntValue() + 150));

    const auto& expected = cueSheetFixtureTimes;
    // Once shifted, the imported cue's times are the exported cue's: 150 is 00:02:00, 258 is
    // 00:03:33 and 1125 is 00:15:00.
    EXPECT_EQ (shifted, juce::StringArray ({ "1/1 150", "1/2 258", "2/0 600", "2/1 610", "3/0 1050", "3/1 1125" }));
    EXPECT_EQ (cdrdaoTimes (exported), expected);

    // The fileset's own PQ times, as the reader gives them.
    juce::StringArray pq;
    const auto read = infoJSON (tmp, out);

    // info's rows give each index point's start in frames, the same "track/index frames" form that
    // cdrdaoTimes yields.
    for (auto& row : *read["rows"].getArray())
        pq.add (row["track"].toString() + "/" + row["index"].toString() + " " + row["start"].toString());

    EXPECT_EQ (pq, expected);

    // libcdio's cue parser: a track's pregap and start, and the ISRCs and MCN.
    ASSERT_TRUE ((out / "IMAGE.DAT").createSymbolicLink (out / "IMAGE.bin", false));
    // createSymbolicLink on IMAGE.DAT makes IMAGE.bin point at it, without overwriting an existing
    // file, so libcdio finds the data under the name it reads.
    const auto libcdio = readCueWithLibcdio (exported);
    EXPECT_EQ (libcdio.mcn, "4006381333931");
    // libcdio reports a track's index 0 as its pregap and index 1 as its start; track 1's pregap
    // reads 0, and track 3, with no ISRC, ends in a trailing space.
    EXPECT_EQ (libcdio.tracks,
               juce::StringArray ({ "1 pregap 0 start 150 DEA123400001", "2 pregap 600 start 610 DEA123400002",
                                    "3 pregap 1050 start 1125 " }));
}

// The PQ sheet of the makeFileset disc must fit on one page and hold the disc fields, a table of
// index points and an MD5 for each file that md5sum lists.
TEST (Masters, PQSheetHoldsTheTimesIsrcsAndMd5s)
{
    TemporaryFolder tmp;
    const auto out = tmp / "fileset";
    makeFileset (tmp, out);
    const auto pdf = tmp / "pq.pdf";

    const auto info = vantrellRun (tmp, { "info", out.getFullPathName(), "--pq-sheet", pdf.getFullPathName() });
    ASSERT_EQ (info.status, 0) << info.err;

    juce::String pages, md5s;
    ASSERT_TRUE (runTool ({ "pdfinfo", pdf.getFullPathName() }, &pages)) << pages;
    // pdfinfo pads the field name with spaces to a fixed column, so the whole padded string is
    // matched.
    EXPECT_TRUE (pages.contains ("Pages:           1")) << pages;

    const auto lines = pdfTextLines (pdf);
    const auto text = lines.joinIntoString ("\n");

    for (auto* expected : { "PQ Sheet", "Album title Masters", "Performer Band", "MCN 4006381333931",
                            "Total length 00:17:06", "Number of tracks 2", "Master fileset",
                            "Track Index Start Length ISRC Title Performer", "MD5 checksums of the fileset" })
        EXPECT_TRUE (lines.contains (expected)) << expected << "\n" << text;

    // Starts follow from makeFileset's rows: 0, 150, 450, 750 and 825. Track 2's index 1 runs 5 +
    // 450 frames, plus one for the 17 carried samples: 456 = 00:06:06. The lead-out is 825 + 456 =
    // 1281 = 00:17:06.
    juce::StringArray table;

    // With two tracks every table row starts with 0, and the lead-out row starts with AA.
    for (auto& line : lines)
        if (line.startsWith ("0") || line.startsWith ("AA"))
            table.add (line);

    // 1281 frames: the last frame, partly filled, counts whole.
    EXPECT_EQ (table, juce::StringArray ({ "01 00 00:00:00 00:02:00 DEA123400001", "01 01 00:02:00 00:04:00 One",
                                           "01 02 00:06:00 00:04:00", "02 00 00:10:00 00:01:00 DEA123400002",
                                           "02 01 00:11:00 00:06:06 Two Guest", "AA 01 00:17:06 lead-out" }))
        << text;

    // Every MD5 as md5sum computes it.
    ASSERT_TRUE (runTool ({ "/bin/sh", "-c", "cd \"$1\" && md5sum DDPID DDPMS PQDESCR IMAGE.DAT CDTEXT.BIN", "sh",
                            out.getFullPathName() },
                          &md5s));
    juce::StringArray sums;
    sums.addLines (md5s.trim());
    ASSERT_EQ (sums.size(), 5);

    for (auto& sum : sums)
    {
        // md5sum prints "md5  name" with two spaces; the sheet must hold the same pair as "name
        // md5".
        const auto name = sum.fromFirstOccurrenceOf ("  ", false, false);
        const auto md5 = sum.upToFirstOccurrenceOf (" ", false, false);
        EXPECT_TRUE (lines.contains (name + " " + md5)) << sum << "\n" << text;
    }
}

// The Enhanced CD's sheets, with its MD5 list deleted first. The cue sheet keeps only the audio
// session, and the PQ sheet gives the data session's times and an MD5 for every file still in the
// folder.
TEST (Masters, PQSheetAndCueSheetOfAnEnhancedCD)
{
    TemporaryFolder tmp;
    const auto out = tmp / "fileset";
    makeEnhancedFileset (tmp, out);
    (out / "MD5-Checksum.md5").deleteFile();

    const auto pdf = tmp / "pq.pdf";
    const auto cue = tmp / "audio.cue";
    const auto info = vantrellRun (
        tmp, { "info", out.getFullPathName(), "--pq-sheet", pdf.getFullPathName(), "--cue", cue.getFullPathName() });
    ASSERT_EQ (info.status, 0) << info.err;

    // A cue sheet describes one session: the audio, and the user is told what is left out.
    EXPECT_TRUE (info.err.contains ("the cue sheet holds the audio session only; the data session is left out."))
        << info.err;
    // The audio session alone: index 0 at frame 0, and index 1 after the 150-frame pause.
    EXPECT_EQ (cdrdaoTimes (cue), juce::StringArray ({ "1/0 0", "1/1 150" }));

    juce::String text, md5s;
    ASSERT_TRUE (runTool ({ "pdftotext", "-raw", pdf.getFullPathName(), "-" }, &text)) << text;
    // Audio ends at 150 + 600 = 750. The 11250-frame gap and the 150-frame lead-in put the data
    // track at 12150 = 02:42:00 and its index 1 at 12300 = 02:44:00. Its 200 frames then end the
    // disc at 12500 = 02:46:50.
    EXPECT_TRUE (
        text.contains ("Data session track 2 from 02:42:00, gap 02:30:00, lead-in 00:02:00, disc ends at 02:46:50"))
        << text;
    EXPECT_TRUE (text.contains ("02 01 02:44:00 00:02:50")) << text;

    // md5sum * lists every file in the folder, five once the MD5 list is gone, and the sheet must
    // name each one with its sum.
    ASSERT_TRUE (runTool ({ "/bin/sh", "-c", "cd \"$1\" && md5sum *", "sh", out.getFullPathName() }, &md5s));
    juce::StringArray sums;
    sums.addLines (md5s.trim());
    EXPECT_EQ (sums.size(), 5);

    for (auto& sum : sums)
        EXPECT_TRUE (text.contains (sum.fromFirstOccurrenceOf ("  ", false, false) + " "
                                    + sum.upToFirstOccurrenceOf (" ", false, false)))
            << sum << "\n"
            << text;
}

// make --from-ddp copies an Enhanced CD fileset file for file and byte for byte. Once the data
// image is padded past its ISO 9660 volume, the copy is refused with a difference report.
TEST (Masters, AnEnhancedCDIsCopiedByteForByteUnlessItsDataImageHoldsMoreThanTheVolume)
{
    TemporaryFolder tmp;
    const auto original = tmp / "original";
    makeEnhancedFileset (tmp, original);

    const auto copy = tmp / "copy";
    const auto made =
        vantrellRun (tmp, { "make", "--from-ddp", original.getFullPathName(), "--out", copy.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
    EXPECT_EQ (fileNames (copy), fileNames (original));

    for (auto& name : fileNames (original))
        EXPECT_EQ (fileBytes (copy / name), fileBytes (original / name)) << name;

    // A data track's post-gap of 2 seconds, as other tools write it, is not in the volume.
    {
        // The FileOutputStream on the existing IMAGE02.DAT writes at its end: 150 zero sectors of
        // 2048 bytes, 2 seconds at 75 sectors a second.
        juce::FileOutputStream dataImage (original / "IMAGE02.DAT");
        dataImage.writeRepeatedByte (0, 150 * 2048);
    }

    (original / "MD5-Checksum.md5").deleteFile();
    // The MD5 list was deleted just above, so the stale checksum doesn't stop the run before the
    // difference is reported.
    const auto refused = vantrellRun (
        tmp, { "make", "--from-ddp", original.getFullPathName(), "--out", (tmp / "no").getFullPathName() });
    EXPECT_EQ (refused.status, 1);
    EXPECT_TRUE (refused.err.contains ("will differ from the original:\nData session: IMAGE02.DAT holds 150 sectors "
                                       "after its ISO 9660 volume, which the new data image leaves out\n\nWrite it "
                                       "anyway?\n-> No\n"))
        << refused.err;
}

// 99 tracks, the most a CD can number, must fit the PQ sheet on two pages.
TEST (Masters, PQSheetOfNinetyNineTracksFitsOnTwoPages)
{
    TemporaryFolder tmp;
    makeCDTone (tmp / "a.wav", 588 * 300);
    juce::String rows = R"({ "track": 1, "index": 0, "length": 150 })";

    // Only the first row names a track. Each later track adds a 75-frame index 0 pause before its
    // 300-frame index 1 row, so the tracks are numbered from row order.
    for (int track = 1; track <= 99; ++track)
        rows << (track > 1 ? ", { \"index\": 0, \"length\": 75 }" : "")
             << ", { \"index\": 1, \"length\": 300, \"folder\": \".\", \"fileName\": \"a.wav\", \"title\": \"T" << track
             << "\" }";

    (tmp / "many.json").replaceWithText ("{ \"rows\": [ " + rows + " ] }");
    const auto out = tmp / "fileset";
    const auto made = vantrellRun (
        tmp, { "make", "--project", (tmp / "many.json").getFullPathName(), "--out", out.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;

    const auto pdf = tmp / "pq.pdf";
    ASSERT_EQ (vantrellRun (tmp, { "info", out.getFullPathName(), "--pq-sheet", pdf.getFullPathName() }).status, 0);

    juce::String text, pages;
    ASSERT_TRUE (runTool ({ "pdftotext", "-raw", pdf.getFullPathName(), "-" }, &text)) << text;
    ASSERT_TRUE (runTool ({ "pdfinfo", pdf.getFullPathName() }, &pages)) << pages;
    EXPECT_TRUE (pages.contains ("Pages:           2")) << pages;
    // Track 99's index 1 starts at 150 + 98 × (75 + 300) = 36900 frames = 492 s = 08:12:00, and
    // its 300 frames bring the lead-out to 37200 = 08:16:00.
    EXPECT_TRUE (text.contains ("99 01 08:12:00 00:04:00 T99")) << text;
    EXPECT_TRUE (text.contains ("AA 01 08:16:00 lead-out")) << text;
}
