/*
 * Tests the writer and reader of CDTEXT.BIN files, which hold CD-Text as 18-byte packs: a 4-byte
 * head (type, track, sequence number, character position), 12 payload bytes and a 2-byte CRC, with
 * one zero byte after the last pack. The writer is checked byte by byte, against the one-block
 * limit, and by handing its output to libcdio's raw pack parser. The reader is checked by a
 * write-then-read round trip and by damaged files built pack by pack with PackFile. fillProject
 * and fillEmptyRows build the projects both sides work on. ScriptedInteraction records the message
 * boxes the reader shows and supplies their answers.
 */
#include "ddp/CDTextFile.h"
#include "project/CDTextPacks.h"
#include "support/FileContents.h"
#include "support/ScriptedInteraction.h"
#include "support/TemporaryFolder.h"

#include <cdio/cdtext.h>
#include <gtest/gtest.h>

using namespace vantrell;
using vantrell::test::contentOf;
using vantrell::test::ScriptedInteraction;
using vantrell::test::TemporaryFolder;

namespace
{
// One track's CD-Text strings; brace lists give fields in declaration order, and fields not given
// stay empty, so { "T1", "" } sets only title and performer.
struct TrackText
{
    juce::String title, performer, songwriter = {}, composer = {}, arranger = {}, message = {};
};

/** A project with an index-1 row per track, and a pause row before every track but the
    first (whose pause is row 0), numbered as the layout does. */
void fillProject (CDItem& project, const std::vector<TrackText>& tracks)
{
    // The project is reset first, so a test may refill a project it already used (as the
    // block-limit test does) without rows piling up.
    project.reset();

    for (auto& t : tracks)
    {
        IndexItem pause;
        pause.index = 0;
        pause.length = CDDuration (150);
        // A pause row goes in only once some row exists, so this loop puts none before the first
        // track.
        if (! project.rows.empty())
            project.insertRow (project.rowCount(), makeRow (pause));

        IndexItem start;
        start.index = 1;
        start.length = CDDuration (1000);
        start.fileName = "a.wav";
        start.title = t.title;
        start.performer = t.performer;
        start.songwriter = t.songwriter;
        start.composer = t.composer;
        start.arranger = t.arranger;
        start.message = t.message;
        project.insertRow (project.rowCount(), makeRow (start));
    }

    // Track numbers are assigned only here, after all rows are in; trackRow finds rows by the
    // number this assigns.
    project.layoutProject();
}

/** The index-1 row of track t. */
IndexItem& trackRow (const CDItem& project, int t)
{
    // Searches by index 1 and track number rather than by row position, because pause rows sit
    // between the tracks.
    for (auto& row : project.rows)
        if (row->index == 1 && row->track == t)
            return *row;

    // ADD_FAILURE does not stop the test, so a reference must still be returned; the first row is
    // handed back only to let the caller go on.
    ADD_FAILURE() << "no track " << t;
    return *project.firstRow;
}

/** The same rows without any text, as the DDP reader makes them before reading CD-Text. */
void fillEmptyRows (CDItem& project, size_t tracks) { fillProject (project, std::vector<TrackText> (tracks)); }

// Start of pack number index in a file's bytes; the caller must keep index below the number of
// whole packs.
const uint8_t* packAt (const juce::MemoryBlock& data, int index)
{
    return static_cast<const uint8_t*> (data.getData()) + index * cdTextPackBytes;
}

// The 12 payload bytes after the 4-byte head, embedded zeros included.
std::string payloadBytes (const uint8_t* pack) { return std::string (reinterpret_cast<const char*> (pack + 4), 12); }

// Recomputes the pack's CRC and compares it with the value stored high byte first in bytes 16 and
// 17.
bool crcIsRight (const uint8_t* pack) { return cdTextCrc (pack) == ((pack[16] << 8) | pack[17]); }

/** Builds damaged or unusual CDTEXT.BIN files pack by pack. */
class PackFile
{
public:
    /** payload: up to 12 bytes, padded with 0x00. */
    PackFile& pack (uint8_t type, uint8_t track, std::string payload, uint8_t flags = 0, bool goodCrc = true)
    {
        // Pads or cuts the payload to exactly 12 bytes so the memcpy below never reads past the
        // string.
        payload.resize (12, '\0');
        // Head bytes: type, track, the next sequence number (counting from 0 in each PackFile, cut
        // to a byte) and flags; the CRC bytes start as zero and are set below.
        uint8_t p[18] = { type, track, (uint8_t) sequence++, flags };
        std::memcpy (p + 4, payload.data(), 12);
        // XOR with a nonzero mask makes the stored CRC differ from the right one, for tests of the
        // reader's CRC warnings.
        const auto crc = (uint16_t) (cdTextCrc (p) ^ (goodCrc ? 0 : 0x5a5a));
        p[16] = (uint8_t) (crc >> 8);
        p[17] = (uint8_t) crc;
        bytes.append (p, 18);
        return *this;
    }

    /** Three size-information packs with the given character code and language. */
    PackFile& sizeInformation (uint8_t characterCode, uint8_t language = 9, bool goodCrc = true)
    {
        // The 36 size-information bytes, spread over three packs of 12: character code at 0, first
        // and last track 1 at bytes 1 and 2, the count of 0x8f packs at 19 (the count for type
        // 0x80 + n sits at 4 + n) and the language at 28; all other bytes stay zero.
        std::string info (36, '\0');
        info[0] = (char) characterCode;
        info[1] = 1;
        info[2] = 1;
        info[19] = 3;
        info[28] = (char) language;
        pack (0x8f, 0, info.substr (0, 12));
        pack (0x8f, 1, info.substr (12, 12));
        // Only the third pack can be given a wrong CRC; the size-information CRC warning is tested
        // through it.
        return pack (0x8f, 2, info.substr (24, 12), 0, goodCrc);
    }

    juce::File save (const TemporaryFolder& folder) const
    {
        auto file = folder / "CDTEXT.BIN";
        auto withEnd = bytes;
        // Mirrors the writer's files, which end with one zero byte after the last pack.
        withEnd.append ("", 1);
        file.replaceWithData (withEnd.getData(), withEnd.getSize());
        return file;
    }

    // The packs built so far, 18 bytes each, without the trailing byte that save adds.
    juce::MemoryBlock bytes;
    int sequence = 0;
};

// Builds a byte string from integers so payloads can hold 0x00 separators and bytes above 0x7f,
// which a string literal would cut at the first 0x00.
std::string str (std::initializer_list<int> bytes)
{
    std::string s;
    for (auto b : bytes)
        s += (char) b;
    return s;
}

// One invalid-character box as the transcript records it: the title, a bar, then the message.
const juce::String invalidCharacter =
    "Warning!|Invalid character(s) found in CD text! They will be replaced by a question mark (?).";
} // namespace

//==============================================================================
TEST (CDTextPacks, CrcIsTheGsmVariant)
{
    // Checks both overloads: an explicit length of 9, and the one-argument form used on packs,
    // here fed 16 zero bytes.
    const uint8_t digits[] = { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    EXPECT_EQ (cdTextCrc (digits, 9), 0xce3c);

    const uint8_t zeros[16] = {};
    EXPECT_EQ (cdTextCrc (zeros), 0xffff);
}

TEST (CDTextPacks, GenreAndLanguageTables)
{
    // Codes past the end of each table, and negative codes, give an empty name rather than
    // Reserved; inside the tables, 29, 0x2c and 0x44 are named Reserved.
    EXPECT_EQ (genreName (0), "Not used");
    EXPECT_EQ (genreName (24), "Rhythm & Blues");
    EXPECT_EQ (genreName (29), "Reserved");
    EXPECT_EQ (genreName (30), "");
    EXPECT_EQ (genreName (-1), "");

    const std::pair<int, const char*> languages[] = {
        { 0x00, "Not used" }, { 0x01, "Albanian" }, { 0x09, "English" }, { 0x2b, "Walloon" },  { 0x2c, "Reserved" },
        { 0x44, "Reserved" }, { 0x45, "Zulu" },     { 0x56, "Russian" }, { 0x69, "Japanese" }, { 0x75, "Chinese" },
        { 0x7f, "Amharic" },  { 0x80, "" },         { -1, "" },
    };
    for (auto& [code, name] : languages)
        EXPECT_EQ (languageName (code), name) << code;
}

// One track with no text: the writer still emits one TITLE and one PERFORMER pack (disc and track
// 1 each an empty string, so two 0x00 bytes), then three size-information packs, giving 5 × 18 + 1
// = 91 bytes.
TEST (CDTextFile, EmptyOneTrackProjectGivesTheSmallestFile)
{
    TemporaryFolder temp;
    CDItem project;
    fillEmptyRows (project, 1);
    project.languageCode = 9;

    juce::String error;
    const auto file = temp / "CDTEXT.BIN";
    ASSERT_TRUE (writeCDTextFile (project, file, error)) << error;
    const auto data = contentOf (file);
    ASSERT_EQ (data.getSize(), 91u);

    // Head of each pack: type, track of the first character, sequence numbers 0 to 4, and
    // character position 0.
    const uint8_t expectedHeads[5][4] = { { 0x80, 0, 0, 0 },
                                          { 0x81, 0, 1, 0 },
                                          { 0x8f, 0, 2, 0 },
                                          { 0x8f, 1, 3, 0 },
                                          { 0x8f, 2, 4, 0 } };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (std::memcmp (packAt (data, i), expectedHeads[i], 4), 0) << i;
        EXPECT_TRUE (crcIsRight (packAt (data, i))) << i;
    }
    // The TITLE and PERFORMER payloads hold only zeros: two terminators, then padding.
    for (int i = 0; i < 2; ++i)
        for (int k = 4; k < 16; ++k)
            EXPECT_EQ (packAt (data, i)[k], 0) << i;

    // Expected size information: character code 0, tracks 1 to 1, one TITLE and one PERFORMER pack
    // (bytes 4 and 5), three 0x8f packs (byte 19), last sequence number 4 (byte 20) and language 9
    // (byte 28); unlisted bytes are zero.
    const uint8_t sizeInfo[36] = {
        0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 9
    };
    for (int k = 0; k < 36; ++k)
        EXPECT_EQ (packAt (data, 2 + k / 12)[4 + k % 12], sizeInfo[k]) << "size information byte " << k;

    // The single byte after the five packs is zero.
    EXPECT_EQ (static_cast<const uint8_t*> (data.getData())[90], 0);
}

// Byte 1 of a pack is the track of the string its first character belongs to, and byte 3 counts
// that string's characters written in earlier packs.
TEST (CDTextFile, TrackBytesAndCharacterPositions)
{
    struct Case
    {
        juce::String discTitle;
        std::vector<std::pair<int, int>> trackAndPosition; // per TITLE pack
    };
    // In the third case the third pack starts 24 characters into the disc title, yet the expected
    // position is 15, so the position stops at 15.
    const Case cases[] = {
        { "Elevenchars", { { 0, 0 }, { 1, 0 } } }, // the title and its 0x00 fill one payload
        { "Twenty characters!!!", { { 0, 0 }, { 0, 12 } } },
        { "Thirty characters, more or les", { { 0, 0 }, { 0, 12 }, { 0, 15 } } },
    };

    for (auto& c : cases)
    {
        TemporaryFolder temp;
        CDItem project;
        // Two short track titles follow the disc title, so an 11-character disc title ends exactly
        // at the pack boundary and the next pack opens on track 1.
        fillProject (project, { { "T1", "" }, { "T2", "" } });
        project.discTitle = c.discTitle;

        juce::String error;
        ASSERT_TRUE (writeCDTextFile (project, temp / "CDTEXT.BIN", error));
        const auto data = contentOf (temp / "CDTEXT.BIN");

        for (size_t i = 0; i < c.trackAndPosition.size(); ++i)
        {
            SCOPED_TRACE (c.discTitle + " pack " + juce::String ((int) i));
            EXPECT_EQ (packAt (data, (int) i)[0], 0x80);
            EXPECT_EQ (packAt (data, (int) i)[1], c.trackAndPosition[i].first);
            EXPECT_EQ (packAt (data, (int) i)[3], c.trackAndPosition[i].second);
        }
    }
}

// U+0152 has no Latin-1 code and TAB is the reader's repeat marker, so both become '?' in the
// title, while é is written as the single byte 0xe9.
TEST (CDTextFile, CharactersOutsideLatin1BecomeQuestionMarks)
{
    TemporaryFolder temp;
    CDItem project;
    fillProject (project, { { juce::CharPointer_UTF8 ("\xc5\x92uvre\tX\xc3\xa9"), "" } }); // U+0152, TAB, e-acute
    project.discIdentification = juce::CharPointer_UTF8 ("ID\xc5\x92\x01");                // low bytes kept as they are

    juce::String error;
    ASSERT_TRUE (writeCDTextFile (project, temp / "CDTEXT.BIN", error));
    const auto data = contentOf (temp / "CDTEXT.BIN");

    // Payload of pack 0: the empty disc title's 0x00, the track title and its 0x00, then padding.
    const uint8_t titles[] = { 0, '?', 'u', 'v', 'r', 'e', '?', 'X', 0xe9, 0, 0, 0 };
    EXPECT_EQ (std::memcmp (packAt (data, 0) + 4, titles, 12), 0);

    // Pack 1 is PERFORMER (two empty strings) and the empty types between are left out, so
    // IDENTIFICATION is pack 2.
    const auto* identification = packAt (data, 2);
    ASSERT_EQ (identification[0], 0x86);
    // For identification, U+0152 is cut to its low byte 0x52 instead of becoming '?', and 0x01
    // passes through.
    const uint8_t id[] = { 'I', 'D', 0x52, 0x01, 0 };
    EXPECT_EQ (std::memcmp (identification + 4, id, 5), 0);
}

// Types with no text at all are left out, each pack's sequence number equals its place in the file
// with a right CRC, and the size information counts the packs of each type.
TEST (CDTextFile, OptionalTypesAndSizeInformation)
{
    TemporaryFolder temp;
    CDItem project;
    fillProject (project, { { "One", "P1" }, { "Two", "P2", "Writer of two" }, { "Three", "P3" } });
    project.discComposer = "Composer";
    project.genreCode = 24; // "Rhythm & Blues"
    project.languageCode = 0x56;

    juce::String error;
    ASSERT_TRUE (writeCDTextFile (project, temp / "CDTEXT.BIN", error));
    const auto data = contentOf (temp / "CDTEXT.BIN");
    // Writer files are whole packs plus one byte, so integer division gives the pack count.
    const auto packs = (int) data.getSize() / 18;
    ASSERT_EQ (data.getSize() % 18, 1u);

    std::vector<int> types;
    for (int i = 0; i < packs; ++i)
    {
        types.push_back (packAt (data, i)[0]);
        EXPECT_EQ (packAt (data, i)[2], i) << "sequence number";
        EXPECT_TRUE (crcIsRight (packAt (data, i))) << i;
    }
    // TITLE "\0One\0Two\0Three\0" = 15 bytes: 2 packs; PERFORMER 10 bytes: 1;
    // SONGWRITER 17 bytes: 2; COMPOSER 12 bytes: 1; ARRANGER and MESSAGE empty: none;
    // GENRE 0, 24, "Rhythm & Blues", 0 = 17 bytes: 2.
    EXPECT_EQ (types, (std::vector<int> { 0x80, 0x80, 0x81, 0x82, 0x82, 0x83, 0x87, 0x87, 0x8f, 0x8f, 0x8f }));

    // Pack 6 is the first GENRE pack: track 0, position 0, then the two code bytes 0 and 24 before
    // the name.
    const auto* genre = packAt (data, 6);
    EXPECT_EQ (genre[1], 0);
    EXPECT_EQ (genre[3], 0);
    EXPECT_EQ (genre[4], 0);
    EXPECT_EQ (genre[5], 24);
    EXPECT_EQ (payloadBytes (genre).substr (2), "Rhythm & B");
    EXPECT_EQ (packAt (data, 7)[3], 10) << "the two code bytes do not count as characters";

    // Second SONGWRITER pack: two 0x00 before it (disc and track 1), so track byte 2.
    EXPECT_EQ (packAt (data, 4)[1], 2);

    uint8_t info[36];
    for (int k = 0; k < 36; ++k)
        info[k] = packAt (data, 8 + k / 12)[4 + k % 12];
    // Size-information head: character code 0, tracks 1 to 3, a zero byte, then pack counts for
    // types 0x80 to 0x87 (2, 1, 2, 1, 0, 0, 0, 2) matching the list above.
    const uint8_t expectedHead[] = { 0, 1, 3, 0, 2, 1, 2, 1, 0, 0, 0, 2 };
    EXPECT_EQ (std::memcmp (info, expectedHead, 12), 0);
    // Byte 19 counts the three 0x8f packs, byte 20 is the last sequence number (11 packs, 0 to 10)
    // and byte 28 the language.
    EXPECT_EQ (info[19], 3);
    EXPECT_EQ (info[20], 10);
    EXPECT_EQ (info[28], 0x56);
}

// A block may hold 256 packs, numbered 0 to 255; at 257 the writer refuses and leaves the file
// alone, at 256 it writes every pack.
TEST (CDTextFile, RefusesMoreThanOneBlockInsteadOfWrapping)
{
    // Every title of 11 characters and its 0x00 fill one TITLE pack; the empty performers
    // take one PERFORMER pack per 12 strings; three size-information packs follow.
    auto projectWithPacks = [] (CDItem& project, int total) {
        // Takes the smallest track count whose pack total reaches total. For 257, 233 tracks give
        // 1 + 233 + 20 + 3 = 257; for 256, 232 tracks give 1 + 232 + 20 + 3 = 256.
        auto tracks = 1;
        while (1 + tracks + (tracks + 1 + 11) / 12 + 3 < total)
            ++tracks;
        fillProject (project, std::vector<TrackText> ((size_t) tracks, { "Elevenchars", "" }));
        project.discTitle = "Elevenchars";
    };

    TemporaryFolder temp;
    const auto file = temp / "CDTEXT.BIN";
    // Earlier content lets the test see that a refused write leaves the file as it was.
    file.replaceWithText ("earlier content");

    CDItem project;
    projectWithPacks (project, 257);
    ASSERT_EQ (buildCDTextBlock (project).numPacks(), 257);
    juce::String error;
    EXPECT_FALSE (writeCDTextFile (project, file, error));
    EXPECT_EQ (error, "The CD-Text is too long: it needs 257 packs, but one CD-Text block holds at most 256.");
    EXPECT_EQ (file.loadFileAsString(), "earlier content") << "nothing written";

    projectWithPacks (project, 256);
    ASSERT_EQ (buildCDTextBlock (project).numPacks(), 256);
    ASSERT_TRUE (writeCDTextFile (project, file, error)) << error;
    const auto data = contentOf (file);
    // 256 packs plus the trailing byte, the last pack carrying sequence number 255.
    EXPECT_EQ (data.getSize(), 256u * 18 + 1);
    EXPECT_EQ (packAt (data, 255)[2], 255);
    // Pack 254 is the second size-information pack, so its payload byte 8 is size-information byte
    // 20.
    EXPECT_EQ (packAt (data, 254)[4 + 8], 255) << "last sequence number in the size information";
}

// With no rows the writer fails before creating the file; with a missing folder it fails while
// writing, and the message names only the file.
TEST (CDTextFile, WriterFailuresCarryAReason)
{
    CDItem project;
    juce::String error;
    TemporaryFolder temp;
    EXPECT_FALSE (writeCDTextFile (project, temp / "CDTEXT.BIN", error)) << "no rows";
    EXPECT_FALSE ((temp / "CDTEXT.BIN").exists());
    EXPECT_FALSE (error.isEmpty());

    fillEmptyRows (project, 1);
    EXPECT_FALSE (writeCDTextFile (project, (temp / "missing-folder").getChildFile ("CDTEXT.BIN"), error));
    EXPECT_EQ (error, "Error writing file CDTEXT.BIN.");
}

//==============================================================================
// libcdio's parser of raw CD-Text packs is the independent reader of what we write.

namespace
{
// Wraps a libcdio cdtext_t filled from raw packs; ok is true when cdtext_data_init returns 0.
struct CdioText
{
    explicit CdioText (const juce::MemoryBlock& data)
    {
        // Passes only whole 18-byte packs, dropping the trailing byte the writer adds.
        std::vector<uint8_t> packs (static_cast<const uint8_t*> (data.getData()),
                                    static_cast<const uint8_t*> (data.getData()) + data.getSize() / 18 * 18);
        ok = cdtext_data_init (text, packs.data(), packs.size()) == 0;
    }

    ~CdioText() { cdtext_destroy (text); }

    juce::String get (cdtext_field_t field, int track) const
    {
        const auto* s = cdtext_get_const (text, field, (track_t) track);
        // libcdio gives a UTF-8 C string or null; null becomes an empty String so it compares
        // equal to an empty field.
        return s != nullptr ? juce::String (juce::CharPointer_UTF8 (s)) : juce::String();
    }

    // Created by cdtext_init when the object is built and released by cdtext_destroy in the
    // destructor.
    cdtext_t* text = cdtext_init();
    bool ok = false;
};
} // namespace

// Fourteen tracks with all six text types, composers growing by one '!' per track, a different
// performer on every third track and one Latin-1 title, all read back through libcdio for the disc
// and each track.
TEST (CDTextFile, LibcdioReadsBackEveryString)
{
    // libcdio files each string under the track byte of the pack in which it ends and skips
    // strings shorter than two characters, so every string here is long enough to end in a
    // pack of its own.
    TemporaryFolder temp;
    CDItem project;
    std::vector<TrackText> tracks;
    for (int t = 1; t <= 14; ++t)
    {
        const auto n = juce::String (t);
        tracks.push_back ({ "Track number " + n + " with a title long enough to span packs",
                            t % 3 == 0 ? "Guest performer " + n : juce::String ("The Band that plays"),
                            "Songwriter of track " + n, "Composer of " + n + juce::String::repeatedString ("!", t),
                            "Arranged by someone, " + n, "A message for track " + n });
    }
    tracks[3].title = juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc3\xa0 la cr\xc3\xa8me, track four");
    fillProject (project, tracks);
    project.discTitle = "The album title";
    project.discPerformer = "The Band that plays";
    project.discSongwriter = "All songs written by";
    project.discComposer = "Composer of everything";
    project.discArranger = "Arrangements by the band";
    project.discMessage = "Thanks to everybody here";
    project.genreCode = 14; // Jazz
    project.languageCode = 0x09;

    juce::String error;
    ASSERT_TRUE (writeCDTextFile (project, temp / "CDTEXT.BIN", error)) << error;
    const auto data = contentOf (temp / "CDTEXT.BIN");

    // Every pack's CRC is checked before libcdio parses the data.
    for (int i = 0; i < (int) data.getSize() / 18; ++i)
        ASSERT_TRUE (crcIsRight (packAt (data, i))) << "pack " << i;

    CdioText cdio (data);
    ASSERT_TRUE (cdio.ok);
    EXPECT_EQ (cdtext_get_first_track (cdio.text), 1);
    EXPECT_EQ (cdtext_get_language (cdio.text), CDTEXT_LANGUAGE_ENGLISH);
    EXPECT_EQ (cdtext_get_genre (cdio.text), CDTEXT_GENRE_JAZZ);
    EXPECT_EQ (cdio.get (CDTEXT_FIELD_GENRE, 0), "Jazz");
    EXPECT_EQ (cdio.get (CDTEXT_FIELD_TITLE, 0), project.discTitle);
    EXPECT_EQ (cdio.get (CDTEXT_FIELD_PERFORMER, 0), project.discPerformer);
    EXPECT_EQ (cdio.get (CDTEXT_FIELD_SONGWRITER, 0), project.discSongwriter);
    EXPECT_EQ (cdio.get (CDTEXT_FIELD_COMPOSER, 0), project.discComposer);
    EXPECT_EQ (cdio.get (CDTEXT_FIELD_ARRANGER, 0), project.discArranger);
    EXPECT_EQ (cdio.get (CDTEXT_FIELD_MESSAGE, 0), project.discMessage);

    for (int t = 1; t <= 14; ++t)
    {
        SCOPED_TRACE (t);
        auto& row = trackRow (project, t);
        ASSERT_EQ (row.track, t);
        EXPECT_EQ (cdio.get (CDTEXT_FIELD_TITLE, t), row.title);
        EXPECT_EQ (cdio.get (CDTEXT_FIELD_PERFORMER, t), row.performer);
        EXPECT_EQ (cdio.get (CDTEXT_FIELD_SONGWRITER, t), row.songwriter);
        EXPECT_EQ (cdio.get (CDTEXT_FIELD_COMPOSER, t), row.composer);
        EXPECT_EQ (cdio.get (CDTEXT_FIELD_ARRANGER, t), row.arranger);
        EXPECT_EQ (cdio.get (CDTEXT_FIELD_MESSAGE, t), row.message);
    }
}

//==============================================================================
TEST (CDTextFile, ReadingGivesBackWhatWasWritten)
{
    TemporaryFolder temp;
    // Text on the disc and three tracks, with empty fields scattered among them, a non-ASCII
    // title, an identification, genre 7 and language 0x0f.
    CDItem written;
    fillProject (written, { { "One", "P1", "", "C1" },
                            { juce::CharPointer_UTF8 ("Tw\xc3\xb6"), "P2", "S2", "", "A2", "M2" },
                            { "A longer third title that needs more than one pack", "" } });
    written.discTitle = "Disc";
    written.discPerformer = "Performer";
    written.discSongwriter = "Writer";
    written.discArranger = "Arranger";
    written.discMessage = "Message";
    written.discIdentification = "ID-123";
    written.genreCode = 7;
    written.languageCode = 0x0f;

    juce::String error;
    const auto file = temp / "CDTEXT.BIN";
    ASSERT_TRUE (writeCDTextFile (written, file, error)) << error;

    CDItem read;
    // The reader fills rows that already exist, so the read project gets three empty tracks; its
    // language starts at 9 so reading must replace it.
    fillEmptyRows (read, 3);
    read.languageCode = 9;
    ScriptedInteraction ui;
    ASSERT_TRUE (readCDTextFile (read, file, ui));
    // No message box at all: nothing in the written file should raise a warning.
    EXPECT_TRUE (ui.boxes.empty()) << ui.transcript().joinIntoString ("\n");

    EXPECT_EQ (read.discTitle, written.discTitle);
    EXPECT_EQ (read.discPerformer, written.discPerformer);
    EXPECT_EQ (read.discSongwriter, written.discSongwriter);
    EXPECT_EQ (read.discComposer, written.discComposer);
    EXPECT_EQ (read.discArranger, written.discArranger);
    EXPECT_EQ (read.discMessage, written.discMessage);
    EXPECT_EQ (read.discIdentification, written.discIdentification);
    EXPECT_EQ (read.genreCode, 7);
    EXPECT_EQ (read.languageCode, 0x0f);

    // Compares row by row from row 1; pause rows carry no text on either side.
    for (int i = 1; i < written.rowCount(); ++i)
    {
        const auto& w = *written.getRow (i);
        const auto& r = *read.getRow (i);
        SCOPED_TRACE (i);
        EXPECT_EQ (r.title, w.title);
        EXPECT_EQ (r.performer, w.performer);
        EXPECT_EQ (r.songwriter, w.songwriter);
        EXPECT_EQ (r.composer, w.composer);
        EXPECT_EQ (r.arranger, w.arranger);
        EXPECT_EQ (r.message, w.message);
    }
}

// Each damaged file makes the reader fail after one message box, which has the warning icon even
// when its text says Error.
TEST (CDTextFile, ReaderErrors)
{
    struct Case
    {
        const char* what;
        PackFile file;
        juce::String expected;
    };

    std::vector<Case> cases;
    // The first pack is PERFORMER, not TITLE.
    cases.push_back ({ "first byte", PackFile().pack (0x81, 0, "Perf").sizeInformation (0),
                       "Error!|Invalid first header in CD-Text file, should be 0x80." });
    // The only block has character code 0x80, neither the 0 nor the 1 that the reader tests below
    // accept.
    cases.push_back ({ "no usable block", PackFile().pack (0x80, 0, "Title").sizeInformation (0x80),
                       "Error!|No ASCII or ISO 8859-1 block found in CD Text file." });
    cases.push_back ({ "no size information", PackFile().pack (0x80, 0, "Title").pack (0x81, 0, "Perf"),
                       "Error!|No ASCII or ISO 8859-1 block found in CD Text file." });
    // Flags 0x80 on the PERFORMER pack, after a readable TITLE pack.
    cases.push_back ({ "double byte",
                       PackFile().pack (0x80, 0, "Title").pack (0x81, 0, "Perf", 0x80).sizeInformation (0),
                       "Error!|Double Byte Character Code not supported." });

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder temp;
        CDItem project;
        fillEmptyRows (project, 1);
        project.discTitle = "before";
        ScriptedInteraction ui;
        ui.answer ("OK");
        EXPECT_FALSE (readCDTextFile (project, c.file.save (temp), ui));
        EXPECT_EQ (ui.transcript(), juce::StringArray (c.expected));
        EXPECT_EQ (ui.boxes[0].icon, MessageIcon::warning);
        // Only the double-byte case gets as far as the TITLE pass, whose result stays.
        EXPECT_EQ (project.discTitle, juce::String (c.what) == "double byte" ? "Title" : "before");
    }

    TemporaryFolder temp;
    CDItem project;
    ScriptedInteraction ui;
    ui.answer ("OK");
    // A missing file fails before any pack is read; this project has no rows at all.
    EXPECT_FALSE (readCDTextFile (project, temp / "CDTEXT.BIN", ui));
    EXPECT_EQ (ui.transcript(), juce::StringArray ("Error!|File not found: CDTEXT.BIN."));
}

// Every pack has a wrong CRC: the reader warns once per text type in type order, though TITLE has
// two packs, then once for the size information, and still takes the strings.
TEST (CDTextFile, CrcWarningsOncePerTypeAndContentUsedAnyway)
{
    PackFile file;
    // Disc title "Disc" and track 1 "One" both end in the first pack; the second TITLE pack adds
    // nothing.
    file.pack (0x80, 0, str ({ 'D', 'i', 's', 'c', 0, 'O', 'n', 'e', 0 }), 0, false)
        .pack (0x80, 1, "", 0, false)
        .pack (0x81, 0, "Perf", 0, false);
    // Types 0x82 to 0x86 each get a one-character disc string; only IDENTIFICATION (0x86) is
    // checked below.
    for (uint8_t type = 0x82; type <= 0x86; ++type)
        file.pack (type, 0, "x", 0, false);
    // GENRE holds code bytes 0 and 5 then "Cla"; the size information carries language 0x08 and a
    // wrong CRC on its third pack.
    file.pack (0x87, 0, str ({ 0, 5, 'C', 'l', 'a' }), 0, false).sizeInformation (0, 0x08, false);

    TemporaryFolder temp;
    CDItem project;
    fillEmptyRows (project, 1);
    project.languageCode = 9;
    ScriptedInteraction ui;
    // Nine boxes: eight text types plus the size information.
    for (int i = 0; i < 9; ++i)
        ui.answer ("OK");
    EXPECT_TRUE (readCDTextFile (project, file.save (temp), ui));

    juce::StringArray expected;
    for (auto word :
         { "TITLE", "PERFORMER", "SONGWRITER", "COMPOSER", "ARRANGER", "MESSAGE", "IDENTIFICATION", "GENRE" })
        expected.add ("Warning!|CRC error in CD Text file, please verify the " + juce::String (word) + " data.");
    expected.add ("Warning!|CRC error in CD Text file.");
    EXPECT_EQ (ui.transcript(), expected);

    EXPECT_EQ (project.discTitle, "Disc");
    EXPECT_EQ (trackRow (project, 1).title, "One");
    EXPECT_EQ (project.discPerformer, "Perf");
    EXPECT_EQ (project.discIdentification, "x");
    EXPECT_EQ (project.genreCode, 5);
    EXPECT_EQ (project.languageCode, 9) << "a wrong CRC leaves the language alone";
}

// The reader prefers an ISO 8859-1 block (character code 0) to an ASCII one (code 1) wherever it
// stands, and takes the first ISO 8859-1 block when there are several. Each character it cannot
// use becomes '?' with its own warning box: in the first case 0x7f and 0x1f give two.
TEST (CDTextFile, ReaderCharacterSetsAndBlocks)
{
    struct Case
    {
        const char* what;
        PackFile file;
        juce::String discTitle, trackTitle;
        int invalidWarnings;
    };

    std::vector<Case> cases;
    cases.push_back ({ "ISO 8859-1 block",
                       PackFile().pack (0x80, 0, str ({ 'C', 'a', 'f', 0xe9, 0, 'X', 0x7f, 0x1f })).sizeInformation (0),
                       juce::CharPointer_UTF8 ("Caf\xc3\xa9"), "X??", 2 });
    cases.push_back ({ "ASCII block only",
                       PackFile().pack (0x80, 0, str ({ 'C', 'a', 'f', 0xe9, 0, 'X' })).sizeInformation (1), "Caf?",
                       "X", 1 });
    cases.push_back ({ "ASCII then ISO 8859-1",
                       PackFile()
                           .pack (0x80, 0, str ({ 'A', 0xe9, 0, 'a' }))
                           .sizeInformation (1)
                           .pack (0x80, 0, str ({ 'I', 0xe9, 0, 'i' }))
                           .sizeInformation (0),
                       juce::CharPointer_UTF8 ("I\xc3\xa9"), "i", 0 });
    cases.push_back ({ "ISO 8859-1 first wins",
                       PackFile()
                           .pack (0x80, 0, str ({ 'F', 0, 'f' }))
                           .sizeInformation (0)
                           .pack (0x80, 0, str ({ 'S', 0, 's' }))
                           .sizeInformation (0),
                       "F", "f", 0 });
    // A TAB as track 1's string stands for the preceding string, so track 1 gets "A" too.
    cases.push_back ({ "TAB repeats the preceding string",
                       PackFile().pack (0x80, 0, str ({ 'A', 0, 9, 0 })).sizeInformation (0), "A", "A", 0 });
    // A pack whose track byte is 1 starts at track 1, so the disc title is left empty.
    cases.push_back ({ "first track number", PackFile().pack (0x80, 1, str ({ 'O', 'n', 'e', 0 })).sizeInformation (0),
                       "", "One", 0 });

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder temp;
        CDItem project;
        fillEmptyRows (project, 1);
        ScriptedInteraction ui;
        // One OK is scripted for each expected invalid-character box.
        for (int i = 0; i < c.invalidWarnings; ++i)
            ui.answer ("OK");
        EXPECT_TRUE (readCDTextFile (project, c.file.save (temp), ui));
        EXPECT_EQ (ui.transcript(),
                   juce::StringArray::fromLines (
                       juce::String::repeatedString (invalidCharacter + "\n", c.invalidWarnings).trimEnd()));
        EXPECT_EQ (ui.boxes.size(), (size_t) c.invalidWarnings);
        EXPECT_EQ (project.discTitle, c.discTitle);
        EXPECT_EQ (trackRow (project, 1).title, c.trackTitle);
    }
}

// Checks what the reader does with types that are absent and with codes outside the genre and
// language tables.
TEST (CDTextFile, ReaderCodesAndMissingTypes)
{
    TemporaryFolder temp;
    CDItem project;
    fillEmptyRows (project, 2);
    project.discPerformer = "kept";
    trackRow (project, 1).performer = "kept too";
    project.discIdentification = "old id";
    project.genreCode = 3;
    project.languageCode = 9;

    // No PERFORMER and no IDENTIFICATION packs; genre code 0x00 0x1E; language 0x80.
    const auto file = PackFile()
                          .pack (0x80, 0, str ({ 'D', 0, 'O', 'n', 'e', 0, 'T', 'w', 'o', 0 }))
                          .pack (0x87, 0, str ({ 0x00, 0x1e, 'X', 0 }))
                          .sizeInformation (0, 0x80)
                          .save (temp);
    ScriptedInteraction ui;
    EXPECT_TRUE (readCDTextFile (project, file, ui));
    EXPECT_TRUE (ui.boxes.empty());

    EXPECT_EQ (trackRow (project, 2).title, "Two");
    EXPECT_EQ (project.discPerformer, "kept");
    EXPECT_EQ (trackRow (project, 1).performer, "kept too");
    // Identification is cleared although no IDENTIFICATION pack exists, unlike the performers
    // above, which are kept.
    EXPECT_EQ (project.discIdentification, "");
    // Genre 0x1e (30) and language 0x80 lie past their tables, where genreName and languageName
    // give empty names, so both read as 0.
    EXPECT_EQ (project.genreCode, 0);
    EXPECT_EQ (project.languageCode, 0);

    // Genre 28 and language 0x45 are in range and kept.
    const auto second =
        PackFile().pack (0x80, 0, "D").pack (0x87, 0, str ({ 0x00, 28 })).sizeInformation (0, 0x45).save (temp);
    EXPECT_TRUE (readCDTextFile (project, second, ui));
    EXPECT_EQ (project.genreCode, 28);
    EXPECT_EQ (project.languageCode, 0x45);
}

// One TITLE string of "AB" and 130 TABs with no terminator before the size information; the checks
// only require the result to grow past 1000 characters and stop by 2^20.
TEST (CDTextFile, RunsOfTabsCannotMakeTheTextExplode)
{
    // Each TAB inside a string repeats the string so far, doubling it: 120 of them would ask
    // for far more memory than exists.
    PackFile file;
    file.pack (0x80, 0, "AB" + std::string (10, '\t'));
    for (int i = 0; i < 10; ++i)
        file.pack (0x80, 0, std::string (12, '\t'));

    TemporaryFolder temp;
    CDItem project;
    fillEmptyRows (project, 1);
    ScriptedInteraction ui;
    EXPECT_TRUE (readCDTextFile (project, file.sizeInformation (0).save (temp), ui));
    EXPECT_GT (project.discTitle.length(), 1000);
    EXPECT_LE (project.discTitle.length(), 1 << 20);
    EXPECT_TRUE (project.discTitle.startsWith ("ABAABABAAABAAB"));
}

TEST (CDTextFile, ThirdSizePackIsReadWhateverItsTypeByteSays)
{
    // A damaged block: the size information's second and third packs are some other type,
    // and the third's CRC is wrong. The language stays and the size-information warning names
    // the size information.
    PackFile file;
    // A 0x8f pack on track 0, then two packs of type 0x00; the last has 0x11 at payload byte 4,
    // which is size-information byte 28 (the language), and a wrong CRC.
    file.pack (0x80, 0, "T").pack (0x8f, 0, "").pack (0x00, 1, "").pack (0x00, 2, str ({ 0, 0, 0, 0, 0x11 }), 0, false);

    TemporaryFolder temp;
    CDItem project;
    fillEmptyRows (project, 1);
    project.languageCode = 9;
    ScriptedInteraction ui;
    ui.answer ("OK");
    EXPECT_TRUE (readCDTextFile (project, file.save (temp), ui));
    // The one warning is the size-information one, and the language 0x11 is not applied because
    // its pack's CRC is wrong.
    EXPECT_EQ (ui.transcript(), juce::StringArray ("Warning!|CRC error in CD Text file."));
    EXPECT_EQ (project.languageCode, 9);
    EXPECT_EQ (project.discTitle, "T");
}
