/*
 * Turns the project's text into the 18-byte packs of one ISO 8859-1 CD-Text block.
 * buildCDTextBlock gathers each text type's strings into a byte buffer, the disc string first and
 * then each index-1 row. BlockBuilder cuts each buffer into payloads, stamps the type, track,
 * sequence and character-position bytes and the CRC, and tallies the packs per type. The three
 * size-information packs are appended last because they record those tallies and the final
 * sequence number. genreName and languageName map codes to names by table lookup.
 */
#include "project/CDTextPacks.h"

#include "project/TextRules.h"

namespace vantrell
{

namespace
{
constexpr uint8_t firstTextType = 0x80;
constexpr uint8_t identificationType = 0x86;
constexpr uint8_t genreType = 0x87;
constexpr uint8_t sizeInformationType = 0x8f;
// Character positions stop growing at this value instead of following long strings.
constexpr int maxCharacterPosition = 15;

/** The string's characters as ISO 8859-1 bytes ("?" for anything else) and a closing 0x00. */
void appendText (std::vector<uint8_t>& buffer, const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Characters outside ISO 8859-1 become '?', so each character stays exactly one byte and a
        // string always takes length() + 1 bytes.
        buffer.push_back (isIso88591Character (c) ? (uint8_t) c : (uint8_t) '?');
    }

    buffer.push_back (0);
}

/** The identification is stored as the low 8 bits of each character, whatever they are. */
void appendLowBytes (std::vector<uint8_t>& buffer, const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        buffer.push_back ((uint8_t) (p.getAndAdvance() & 0xff));

    buffer.push_back (0);
}

class BlockBuilder
{
public:
    BlockBuilder (CDTextBlock& blockToFill, int lastTrackNumber) : block (blockToFill), lastTrack (lastTrackNumber) {}

    /** Cuts the buffer into padded 12-byte payloads. Track bytes count the strings finished
        before each payload when countTracks is set; the first leadingCodeBytes bytes are
        binary and restart the character position like a 0x00. */
    void addType (uint8_t type, std::vector<uint8_t> buffer, bool countTracks, size_t leadingCodeBytes = 0)
    {
        // Zero padding fills the last payload: a 13-byte buffer becomes 24 bytes, which is two
        // packs.
        const auto padded = (buffer.size() + cdTextPayloadBytes - 1) / cdTextPayloadBytes * cdTextPayloadBytes;
        buffer.resize (padded, 0);

        int stringsBefore = 0, position = 0, packs = 0;

        for (size_t start = 0; start < buffer.size(); start += cdTextPayloadBytes)
        {
            CDTextPack pack {};
            pack[0] = type;
            // The track byte is the number of strings that ended before this payload, capped at
            // lastTrack. Example: disc "Album" with tracks "Intro" and "Finale" gives 19 bytes and
            // two packs. The first pack has track 0, and the second has track 2, because both
            // "Album" and "Intro" ended in the first payload.
            pack[1] = countTracks ? (uint8_t) juce::jmin (stringsBefore, lastTrack) : 0;
            pack[2] = (uint8_t) block.packs.size();
            // pack[2] is the running sequence number across all types, and the uint8_t cast wraps
            // past 255. pack[3] counts the characters of the string in progress that lie in
            // earlier packs.
            pack[3] = (uint8_t) position;

            for (size_t k = 0; k < (size_t) cdTextPayloadBytes; ++k)
            {
                const auto byte = buffer[start + k];
                pack[4 + k] = byte;

                if (byte == 0)
                    ++stringsBefore;

                // The position resets to 0 after a 0x00 and over the leading binary bytes;
                // otherwise it goes up by one, stopping at 15. Example: the payload
                // "Album\0ABCDEF" ends at 6, so the next pack starts at character position 6.
                position =
                    byte == 0 || start + k < leadingCodeBytes ? 0 : juce::jmin (position + 1, maxCharacterPosition);
            }

            add (pack);
            ++packs;
        }

        // Only the types 0x80..0x87 reach this call, so type - 0x80 indexes the eight counters.
        block.packsPerType[(size_t) (type - firstTextType)] = packs;
    }

    void addSizeInformation (int firstTrack, int languageCode)
    {
        uint8_t info[3 * cdTextPayloadBytes] = {};
        info[0] = 0x00; // ISO 8859-1
        info[1] = (uint8_t) firstTrack;
        info[2] = (uint8_t) lastTrack;

        // Bytes 4..11 hold the pack counts of 0x80..0x87; a type that is not written keeps 0.
        for (size_t type = 0; type < block.packsPerType.size(); ++type)
            info[4 + type] = (uint8_t) block.packsPerType[type];

        info[19] = 3;
        // The type packs are all counted at this point, so with N of them the three size packs
        // take sequence numbers N, N+1 and N+2.
        info[20] = (uint8_t) (block.packs.size() + 2); // sequence number of the last pack
        info[28] = (uint8_t) languageCode;

        for (int k = 0; k < 3; ++k)
        {
            CDTextPack pack {};
            pack[0] = sizeInformationType;
            // These packs use the track byte to number themselves 0, 1 and 2, and their character
            // position stays 0.
            pack[1] = (uint8_t) k;
            pack[2] = (uint8_t) block.packs.size();
            std::memcpy (pack.data() + 4, info + k * cdTextPayloadBytes, cdTextPayloadBytes);
            add (pack);
        }
    }

private:
    void add (CDTextPack& pack)
    {
        // The CRC covers bytes 0..15, so every header byte must be set before add is called.
        const auto crc = cdTextCrc (pack.data());
        pack[16] = (uint8_t) (crc >> 8);
        pack[17] = (uint8_t) (crc & 0xff);
        block.packs.push_back (pack);
    }

    CDTextBlock& block;
    const int lastTrack;
};
} // namespace

CDTextBlock buildCDTextBlock (const CDItem& project)
{
    CDTextBlock block;

    if (project.rows.empty())
        return block;

    // The last row's track number caps every track byte and is stored as the last track in the
    // size information.
    const auto lastTrack = project.rows.back()->track;
    BlockBuilder builder (block, lastTrack);

    const struct
    {
        const juce::String& discText;
        juce::String IndexItem::*trackText;
    } textTypes[] = {
        { project.discTitle, &IndexItem::title },           { project.discPerformer, &IndexItem::performer },
        { project.discSongwriter, &IndexItem::songwriter }, { project.discComposer, &IndexItem::composer },
        { project.discArranger, &IndexItem::arranger },     { project.discMessage, &IndexItem::message }
    };

    for (size_t t = 0; t < std::size (textTypes); ++t)
    {
        std::vector<uint8_t> buffer;
        appendText (buffer, textTypes[t].discText);

        // Only index-1 rows contribute, so a track gives one string however many index points or
        // pauses it has.
        for (auto& row : project.rows)
            if (row->index == 1)
                appendText (buffer, (*row).*textTypes[t].trackText);

        // A type whose strings are all empty holds one 0x00 per string; only TITLE and
        // PERFORMER are written even then.
        const auto alwaysWritten = t < 2;

        // When every string is empty, the buffer holds exactly one 0x00 per string. That is
        // lastTrack + 1 bytes when tracks are numbered from 1, so a larger buffer means some
        // string is set.
        if (alwaysWritten || (int) buffer.size() > lastTrack + 1)
            builder.addType ((uint8_t) (firstTextType + t), std::move (buffer), true);
    }

    if (project.discIdentification.isNotEmpty())
    {
        std::vector<uint8_t> buffer;
        appendLowBytes (buffer, project.discIdentification);
        // Identification has no per-track strings, so the track byte of each of its packs is 0.
        builder.addType (identificationType, std::move (buffer), false);
    }

    if (project.genreCode != 0)
    {
        // The genre payload starts with two code bytes, 0 and then the low byte of genreCode. They
        // are passed as leading code bytes, so they do not advance the character position. The
        // name follows as text.
        std::vector<uint8_t> buffer { 0, (uint8_t) (project.genreCode & 0xff) };
        appendText (buffer, genreName (project.genreCode));
        builder.addType (genreType, std::move (buffer), false, 2);
    }

    // The first row's track is recorded as the first track; the size packs come last because they
    // copy packsPerType.
    builder.addSizeInformation (project.rows.front()->track, project.languageCode);
    return block;
}

uint16_t cdTextCrc (const uint8_t* data, size_t numBytes) noexcept
{
    // The table is built once, on first use. Static local initialisation is thread-safe, which
    // suits the header's statement that any thread may call this.
    static const auto table = [] {
        std::array<uint16_t, 256> t {};

        for (uint32_t i = 0; i < 256; ++i)
        {
            // Each entry is the MSB-first CRC of byte i alone, shifted through eight rounds of the
            // 0x1021 polynomial.
            auto crc = (uint32_t) (i << 8);

            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;

            t[i] = (uint16_t) crc;
        }

        return t;
    }();

    uint16_t crc = 0;

    for (size_t i = 0; i < numBytes; ++i)
        crc = (uint16_t) ((crc << 8) ^ table[((crc >> 8) ^ data[i]) & 0xff]);

    return (uint16_t) (crc ^ 0xffff);
}

juce::String genreName (int code)
{
    static const char* const names[] = { "Not used",
                                         "Not defined",
                                         "Adult Contemporary",
                                         "Alternative Rock",
                                         "Childrens Music",
                                         "Classical",
                                         "Contemporary Christian",
                                         "Country",
                                         "Dance",
                                         "Easy Listening",
                                         "Erotic",
                                         "Folk",
                                         "Gospel",
                                         "Hip Hop",
                                         "Jazz",
                                         "Latin",
                                         "Musical",
                                         "New Age",
                                         "Opera",
                                         "Operetta",
                                         "Pop Music",
                                         "RAP",
                                         "Reggae",
                                         "Rock Music",
                                         "Rhythm & Blues",
                                         "Sound Effects",
                                         "Sound Track",
                                         "Spoken Word",
                                         "World Music",
                                         "Reserved" };
    static_assert (std::size (names) == 30);

    // Negative codes and codes of 30 and above give an empty string instead of reading past the
    // table.
    return code >= 0 && code < (int) std::size (names) ? juce::String (names[code]) : juce::String();
}

juce::String languageName (int code)
{
    static const char* const names[] = {
        "Not used",       "Albanian",   "Breton",      "Catalan",      "Croatian",      "Welsh",      "Czech",
        "Danish",         "German",     "English",     "Spanish",      "Esperanto",     "Estonian",   "Basque",
        "Faroese",        "French",     "Frisian",     "Irish",        "Gaelic",        "Galician",   "Icelandic",
        "Italian",        "Lappish",    "Latin",       "Latvian",      "Luxembourgian", "Lithuanian", "Hungarian",
        "Maltese",        "Dutch",      "Norwegian",   "Occitan",      "Polish",        "Portugese",  "Romanian",
        "Romansh",        "Serbian",    "Slovak",      "Slovene",      "Finnish",       "Swedish",    "Turkish",
        "Flemish",        "Walloon",    "Reserved",    "Reserved",     "Reserved",      "Reserved",   "Reserved",
        "Reserved",       "Reserved",   "Reserved",    "Reserved",     "Reserved",      "Reserved",   "Reserved",
        "Reserved",       "Reserved",   "Reserved",    "Reserved",     "Reserved",      "Reserved",   "Reserved",
        "Reserved",       "Reserved",   "Reserved",    "Reserved",     "Reserved",      "Reserved",   "Zulu",
        "Vietnamese",     "Uzbek",      "Urdu",        "Ukrainian",    "Thai",          "Telugu",     "Tatar",
        "Tamil",          "Tadzhik",    "Swahili",     "Sranan_tongo", "Somali",        "Sinhalese",  "Shona",
        "Serbo_croatian", "Ruthenian",  "Russian",     "Quechua",      "Pushtu",        "Punjabi",    "Persian",
        "Papamiento",     "Oriya",      "Nepali",      "Ndebele",      "Marathi",       "Moldavian",  "Malaysian",
        "Malagasay",      "Macedonian", "Laotian",     "Korean",       "Khmer",         "Kazakh",     "Kannada",
        "Japanese",       "Indonesian", "Hindi",       "Hebrew",       "Hausa",         "Gurani",     "Gujarati",
        "Greek",          "Georgian",   "Fulani",      "Dari",         "Churash",       "Chinese",    "Burmese",
        "Bulgarian",      "Bengali",    "Belorussian", "Bambora",      "Azerbaijani",   "Assamese",   "Armenian",
        "Arabic",         "Amharic"
    };
    static_assert (std::size (names) == 128);

    return code >= 0 && code < (int) std::size (names) ? juce::String (names[code]) : juce::String();
}

} // namespace vantrell
