/*
 * Drives validateProject over a table of scripted projects and checks every message box it shows,
 * the answers it takes and its result. It then checks the pack counts of buildCDTextBlock and the
 * Latin-1 test isIso88591Text. Each case builds a project in a fresh ProjectHarness. The harness
 * ui records every box as "title|text" and replays the answers queued beforehand with answer().
 * Frame counts follow the CD rate of 75 frames a second, so 300 frames are 4 seconds and 360000
 * frames are 80 minutes. project.rows starts after row 0, which is reached as firstRow.
 */
#include "project/CDTextPacks.h"
#include "project/ProjectValidation.h"
#include "support/AudioFixtures.h"
#include "support/ProjectHarness.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** Row 0 (150 frames) plus the given number of tracks of 300 frames each: a valid project. */
void tracks (ProjectHarness& h, int count)
{
    // Each call adds the index-1 row of track t, since track 1's index 0 is row 0 itself.
    for (int t = 1; t <= count; ++t)
        h.add (t, 1, 300);
}

// Shared tail of the ISRC-format question; each case puts the named track in front of it, such as
// "Track 1".
const juce::String isrcFormatQuestion =
    " has an ISRC code with an invalid format. Use CCXXXYYNNNNN, where CC is the 2-character country code "
    "(uppercase), XXX is the alphanumeric registrant code (uppercase), YY are the last two digits of the year and "
    "NNNNN is a unique 5-digit number\n\nIgnore?";

// One table row: build fills the harness, answers go to the question boxes in order, and
// expectedBoxes must equal the whole transcript.
struct ValidationCase
{
    const char* name;
    std::function<void (ProjectHarness&)> build;
    // Only questions use these; error boxes get "OK" from the test loop, so a case with only
    // errors leaves this empty.
    juce::StringArray answers;
    juce::StringArray expectedBoxes; ///< "title|text" of every box, in order
    // What validateProject must return once the scripted answers have been given.
    bool expectedResult;
};

const std::vector<ValidationCase>& validationCases()
{
    // Built once for the whole process; the test gives each case a fresh ProjectHarness, so no
    // state carries from one case to the next.
    static const std::vector<ValidationCase> cases {
        { "valid project", [] (auto& h) { tracks (h, 3); }, {}, {}, true },
        { "empty project", [] (auto&) {}, {}, { "Error!|Empty project." }, false },

        { "ends exactly at 80 minutes", [] (auto& h) { h.add (1, 1, 360000 - 150); }, {}, {}, true },
        { "one frame over 80 minutes, No",
          [] (auto& h) { h.add (1, 1, 360000 - 149); },
          { "No" },
          { "|Maximum length is 80 minutes!\n\nIgnore?" },
          false },
        { "one frame over 80 minutes, Yes",
          [] (auto& h) { h.add (1, 1, 360000 - 149); },
          { "Yes" },
          { "|Maximum length is 80 minutes!\n\nIgnore?" },
          true },
        { "index offset counts towards the length",
          [] (auto& h) { h.add (1, 1, 360000 - 150).indexOffset = 1; },
          { "No" },
          { "|Maximum length is 80 minutes!\n\nIgnore?" },
          false },
        { "100 tracks", [] (auto& h) { tracks (h, 100); }, {}, { "Error!|Maximum number of tracks is 99." }, false },

        { "valid MCN",
          [] (auto& h) {
              // 4006381333931 ends in 1, the check digit of its first twelve digits.
              tracks (h, 1);
              h.project.mcn = "4006381333931";
          },
          {},
          {},
          true },
        { "MCN not 13 digits, Yes skips the check digit",
          [] (auto& h) {
              tracks (h, 1);
              // Eleven digits; answering Yes to the length question also skips the checksum, so no
              // second box follows.
              h.project.mcn = "40063813339";
          },
          { "Yes" },
          { "|MCN should be a 13 digit number!\n\nIgnore?" },
          true },
        { "MCN with a letter, No",
          [] (auto& h) {
              tracks (h, 1);
              h.project.mcn = "400638133393X";
          },
          { "No" },
          { "|MCN should be a 13 digit number!\n\nIgnore?" },
          false },
        { "MCN check digit raised by one",
          [] (auto& h) {
              tracks (h, 1);
              // The last digit is 2 where the first twelve digits give 1; the box names position
              // 13 and both values.
              h.project.mcn = "4006381333932";
          },
          { "No" },
          { "|Invalid MCN checksum digit found at position 13!\n\nFound: 2\nCorrect value: 1\n\nIgnore?" },
          false },
        { "MCN check digit 0",
          [] (auto& h) {
              tracks (h, 1);
              // Twelve zeros give check digit 0, which the trailing 0 matches.
              h.project.mcn = "0000000000000";
          },
          {},
          {},
          true },
        { "MCN longer than its field",
          [] (auto& h) {
              tracks (h, 1);
              // Fourteen characters overflow the 13-digit field, which is an error with only OK,
              // unlike the question for eleven digits.
              h.project.mcn = "40063813339310";
          },
          {},
          { "Error!|The MCN/UPC has 14 characters, but the disc can only hold 13 digits. Please correct it." },
          false },

        { "track of only a pause row",
          [] (auto& h) {
              tracks (h, 1);
              // Track 2 gets only a 400-frame pause row, so it has no index 1.
              h.add (2, 0, 400);
          },
          {},
          { "Error!|Track 2 has no index point 1." },
          false },
        { "track of two rows without index 1 is not caught",
          [] (auto& h) {
              tracks (h, 1);
              h.add (2, 0, 400);
              h.add (2, 2, 400);
              // Track 2 ends with index 0 and index 2 only; the case records that validation
              // returns true without a box for this layout.
              h.project.rows.back()->index = 2;
          },
          {},
          {},
          true },
        { "pause and audio of 299 frames",
          [] (auto& h) {
              tracks (h, 1);
              h.add (2, 0, 150);
              // The pause of 150 plus audio of 149 makes 299 frames, one short of 300. The
              // 500-frame index offset is expected not to lift it, while in the total-length check
              // an offset of 1 tips the disc over.
              h.add (2, 1, 149).indexOffset = 500;
          },
          {},
          { "Error!|Track 2 is shorter than 4 seconds." },
          false },
        { "track with more than 99 rows",
          [] (auto& h) {
              // Indexes 1 to 99, plus row 0, give track 1 a total of 100 rows.
              for (int i = 1; i <= 99; ++i)
                  h.add (1, i, 300);
          },
          {},
          { "Error!|Track 1 has more than 99 indexes." },
          false },

        { "CD-Text on a pause row, Yes",
          [] (auto& h) {
              tracks (h, 1);
              // The title sits on track 2's index-0 row; answering Yes lets validation pass.
              h.add (2, 0, 150).title = "x";
              h.add (2, 1, 300);
          },
          { "Yes" },
          { "|Track 2 has CD Text data on an index point other than 1!\n\nIgnore?" },
          true },
        { "index point of length 0, No",
          [] (auto& h) {
              tracks (h, 1);
              // A second index point on track 1 with 0 frames.
              h.add (1, 2, 0);
          },
          { "No" },
          { "|Track 1 has an index point with a length of 0 seconds!\n\nIgnore?" },
          false },
        { "ISRC on row 1 after row 0",
          [] (auto& h) { h.add (1, 1, 300, "USRC12400001"); },
          { "No" },
          { "Warning!|Track 1 has an ISRC code on an index point other than the first!\n\nIgnore?\n\n" },
          false },
        { "two wrong ISRC formats ask once",
          [] (auto& h) {
              // Row 0 holds track 1's code in lower case, and track 2's hyphenated code is
              // malformed too. One Yes covers both, and only Track 1 is named.
              h.project.firstRow->isrc = "usrc12400001";
              h.add (1, 1, 300);
              h.add (2, 1, 300, "US-RC1240002");
          },
          { "Yes" },
          { "|Track 1" + isrcFormatQuestion },
          true },
        { "wrong ISRC format, No stops",
          [] (auto& h) {
              // Eleven characters on row 0 and "x" on track 2; answering No ends validation at the
              // first question, so track 2 is never asked about.
              h.project.firstRow->isrc = "USRC1240001";
              h.add (1, 1, 300);
              h.add (2, 1, 300, "x");
          },
          { "No" },
          { "|Track 1" + isrcFormatQuestion },
          false },
        { "ISRC longer than its field",
          [] (auto& h) {
              tracks (h, 1);
              // Thirteen characters on track 2's index-1 row overflow the 12-character field and
              // are reported as an error.
              h.add (2, 1, 300, "USRC124000012");
          },
          {},
          { "Error!|Track 2 has an ISRC code of 13 characters, but the disc can only hold 12. Please correct it." },
          false },

        { "missing audio file",
          [] (auto& h) {
              auto& r = h.add (1, 1, 300);
              // The message joins folder and fileName with a slash.
              r.folder = "/nonexistent-folder";
              r.fileName = "a.wav";
          },
          {},
          { "Error!|File /nonexistent-folder/a.wav does not exist." },
          false },
        { "title beyond ISO 8859-1",
          [] (auto& h) {
              tracks (h, 2);
              // rows[1] is track 2's index-1 row; its title holds a character above 0xff.
              h.project.rows[1]->title = juce::CharPointer_UTF8 ("Don\xe2\x80\x99t");
          },
          {},
          { "Error!|Track 2 has non ISO 8859-1 character(s) in CD text." },
          false },
        { "control character in a performer",
          [] (auto& h) {
              tracks (h, 1);
              // A tab lies below 0x20 and is refused like a character outside Latin-1.
              h.project.rows[0]->performer = "a\tb";
          },
          {},
          { "Error!|Track 1 has non ISO 8859-1 character(s) in CD text." },
          false },
        { "Latin-1 letters pass",
          [] (auto& h) {
              tracks (h, 1);
              // Letters from the upper half of Latin-1 are accepted.
              h.project.rows[0]->title = juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc3\xbf");
          },
          {},
          {},
          true },
        { "disc message beyond ISO 8859-1",
          [] (auto& h) {
              tracks (h, 1);
              // 0x100 is the first code point past Latin-1; the disc message is checked as well as
              // the track strings.
              h.project.discMessage = juce::String::charToString (0x100);
          },
          {},
          { "Error!|Disc has non ISO 8859-1 character(s) in CD text." },
          false },

        // 20 titles of 149 characters: 3001 bytes, 251 title packs, 2 performer packs and the
        // 3 size packs fill one block exactly; one more character per title needs 257.
        { "CD-Text filling one block",
          [] (auto& h) {
              // rows holds only the tracks, so the disc title stays empty and adds the one 0x00
              // byte that makes 3001.
              tracks (h, 20);
              for (auto& r : h.project.rows)
                  r->title = juce::String::repeatedString ("t", 149);
          },
          {},
          {},
          true },
        { "a genre adds its pack to a full block",
          [] (auto& h) {
              tracks (h, 20);
              for (auto& r : h.project.rows)
                  r->title = juce::String::repeatedString ("t", 149);
              // The genre adds one pack, which takes the 256 of the previous case to 257.
              h.project.genreCode = 5;
          },
          {},
          { "Error!|The CD-Text is too long: it needs 257 packs, but one CD-Text block holds at most 256. "
            "Please shorten the titles, performers or other CD-Text." },
          false },
        { "CD-Text beyond one block",
          [] (auto& h) {
              tracks (h, 20);
              // With 150 characters, 20 × 151 + 1 = 3021 bytes need 252 title packs; adding 2
              // performer and 3 size packs gives 257.
              for (auto& r : h.project.rows)
                  r->title = juce::String::repeatedString ("t", 150);
          },
          {},
          { "Error!|The CD-Text is too long: it needs 257 packs, but one CD-Text block holds at most 256. "
            "Please shorten the titles, performers or other CD-Text." },
          false },
        // 255 packs without a genre. The genre packs hold the code, the genre's name and a
        // 0x00: "Jazz" takes one pack, "Rhythm & Blues" two.
        { "short genre name fits",
          [] (auto& h) {
              tracks (h, 20);
              // With 148-character titles, 20 × 149 + 11 bytes for "Disc title" and its 0x00 make
              // 2991 bytes, or 250 packs; adding 2 performer and 3 size packs gives 255.
              h.project.discTitle = "Disc title";
              // The short genre name fits in one pack, which makes exactly 256.
              h.project.genreCode = 14;
              for (auto& r : h.project.rows)
                  r->title = juce::String::repeatedString ("t", 148);
          },
          {},
          {},
          true },
        { "long genre name does not fit",
          [] (auto& h) {
              tracks (h, 20);
              h.project.discTitle = "Disc title";
              // The long genre name needs two packs, which makes 257.
              h.project.genreCode = 24;
              for (auto& r : h.project.rows)
                  r->title = juce::String::repeatedString ("t", 148);
          },
          {},
          { "Error!|The CD-Text is too long: it needs 257 packs, but one CD-Text block holds at most 256. "
            "Please shorten the titles, performers or other CD-Text." },
          false },
    };

    return cases;
}
} // namespace

// SCOPED_TRACE puts the case name on any failing expectation.
TEST (ProjectValidation, EveryCaseShowsItsMessages)
{
    for (auto& c : validationCases())
    {
        SCOPED_TRACE (c.name);
        ProjectHarness h;
        c.build (h);

        // Errors are acknowledged with "OK"; the questions take the case's answers in order.
        auto answers = c.answers;

        // Queues one reply for each expected box before validation runs, so the harness can answer
        // each box as it opens.
        for (auto& box : c.expectedBoxes)
        {
            // Boxes titled Error! offer only OK; every other box is a question and takes the next
            // of the case's answers.
            if (box.startsWith ("Error!|"))
                h.ui.answer ("OK");
            else if (! answers.isEmpty())
            {
                h.ui.answer (answers[0]);
                answers.remove (0);
            }
        }

        EXPECT_EQ (validateProject (h.project, h.ui), c.expectedResult);
        EXPECT_EQ (h.ui.transcript(), c.expectedBoxes);
        EXPECT_TRUE (h.ui.scriptFinished());
    }
}

// A question gets the question icon with Yes and No, and an error gets the warning icon with OK
// alone.
TEST (ProjectValidation, BoxesUseTheirIconsAndButtons)
{
    ProjectHarness h;
    tracks (h, 1);
    // "123" is too short for an MCN, so the only box is the 13-digit question.
    h.project.mcn = "123";
    h.ui.answer ("No");
    EXPECT_FALSE (validateProject (h.project, h.ui));
    ASSERT_EQ (h.ui.boxes.size(), 1u);
    EXPECT_EQ (h.ui.boxes[0].icon, MessageIcon::question);
    EXPECT_EQ (h.ui.boxes[0].buttons, juce::StringArray ({ "Yes", "No" }));

    // A harness with nothing added fails with the Empty project error.
    ProjectHarness empty;
    empty.ui.answer ("OK");
    EXPECT_FALSE (validateProject (empty.project, empty.ui));
    ASSERT_EQ (empty.ui.boxes.size(), 1u);
    EXPECT_EQ (empty.ui.boxes[0].icon, MessageIcon::warning);
    EXPECT_EQ (empty.ui.boxes[0].buttons, juce::StringArray ({ "OK" }));
}

TEST (ProjectValidation, IgnoredKindsLastOneRunOnly)
{
    ProjectHarness h;
    h.add (1, 1, 300);
    // Both tracks get a 0-frame index 2, so the same kind of question comes up twice in one run.
    h.add (1, 2, 0);
    h.add (2, 1, 300);
    h.add (2, 2, 0);

    // One Yes covers both zero-length rows, so this run shows a single box.
    h.ui.answer ("Yes");
    EXPECT_TRUE (validateProject (h.project, h.ui));
    EXPECT_EQ (h.ui.boxes.size(), 1u);

    // A second run asks again; boxes add up across runs, so the total becomes 2.
    h.ui.answer ("Yes");
    EXPECT_TRUE (validateProject (h.project, h.ui));
    EXPECT_EQ (h.ui.boxes.size(), 2u);
}

TEST (ProjectValidation, McnMismatchAsksTheWorkspaceToShowTheDigit)
{
    ProjectHarness h;
    tracks (h, 1);
    // The correct check digit is 1, so the 0 here raises the checksum question.
    h.project.mcn = "4006381333930";
    auto shown = 0;
    ValidationOptions options;
    // Counts the calls to the ValidationOptions hook; answering Yes still lets validation pass.
    options.showMcnCheckDigit = [&] { ++shown; };
    h.ui.answer ("Yes");

    EXPECT_TRUE (validateProject (h.project, h.ui, options));
    EXPECT_EQ (shown, 1);
}

// validateProject writes 9 into a language code of 0 only when some CD-Text is present, and leaves
// a nonzero code alone.
TEST (ProjectValidation, CDTextGetsEnglishWhenItHasNoLanguage)
{
    ProjectHarness h;
    tracks (h, 1);
    h.project.languageCode = 0;
    EXPECT_TRUE (validateProject (h.project, h.ui));
    EXPECT_EQ (h.project.languageCode, 0) << "no CD-Text, no language";

    h.project.rows[0]->title = "Song";
    EXPECT_TRUE (validateProject (h.project, h.ui));
    EXPECT_EQ (h.project.languageCode, 9);

    h.project.languageCode = 0;
    h.project.rows[0]->title = {};
    // A genre alone counts as CD-Text.
    h.project.genreCode = 3;
    EXPECT_TRUE (validateProject (h.project, h.ui));
    EXPECT_EQ (h.project.languageCode, 9);

    h.project.languageCode = 5;
    EXPECT_TRUE (validateProject (h.project, h.ui));
    EXPECT_EQ (h.project.languageCode, 5);
}

// The cases mark the bounds: empty text, 0x20 to 0x7e and 0xa0 to 0xff pass, while control
// characters, 0x80 to 0x9f and anything above 0xff fail.
TEST (ProjectValidation, Iso88591Text)
{
    EXPECT_TRUE (isIso88591Text ({}));
    EXPECT_TRUE (isIso88591Text (" ~"));
    EXPECT_TRUE (isIso88591Text (juce::String::charToString (0xa0) + juce::String::charToString (0xff)));

    // Each bad character follows an "a", so the check must look past the first character.
    for (auto bad : { 0x1f, 0x7f, 0x80, 0x9f, 0x100, 0x2019 })
        EXPECT_FALSE (isIso88591Text ("a" + juce::String::charToString ((juce::juce_wchar) bad))) << bad;
}

TEST (CDTextBlock, CountsPacksPerType)
{
    ProjectHarness h;
    // Without rows there is no CD-Text at all, not even the size packs.
    EXPECT_EQ (buildCDTextBlock (h.project).numPacks(), 0) << "no rows, no CD-Text";

    tracks (h, 2);
    // Title and performer always: 3 bytes of 0x00 each, one pack; the size information.
    auto counts = buildCDTextBlock (h.project);
    EXPECT_EQ (counts.packsPerType, (std::array<int, 8> { 1, 1, 0, 0, 0, 0, 0, 0 }));
    // One title pack plus one performer pack, plus the 3 size packs.
    EXPECT_EQ (counts.numPacks(), 5);

    // "Disc" 5 + "12345678901" 12 + "" 1 = 18 bytes: two title packs. Songwriter only when set.
    h.project.discTitle = "Disc";
    h.project.rows[0]->title = "12345678901";
    h.project.rows[1]->songwriter = "S";
    h.project.discIdentification = "12345678901"; // 12 bytes: one pack
    h.project.genreCode = 5;                      // 2 + "Classical" 9 + 1 = 12 bytes: one pack
    counts = buildCDTextBlock (h.project);
    // Slots 2, 6 and 7 count songwriter, disc identification and genre. The songwriter strings "",
    // "" and "S" take 4 bytes, which fit in one pack.
    EXPECT_EQ (counts.packsPerType, (std::array<int, 8> { 2, 1, 1, 0, 0, 0, 1, 1 }));
    // Six packs by type plus the 3 size packs.
    EXPECT_EQ (counts.numPacks(), 9);

    // Only index-1 rows carry track strings.
    h.add (3, 0, 150).title = juce::String::repeatedString ("x", 100);
    // The title is on track 3's index-0 row and track 3 has no index-1 row, so title packs stay at
    // 2.
    EXPECT_EQ (buildCDTextBlock (h.project).packsPerType[0], 2);
}
