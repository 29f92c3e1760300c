/*
 * Builds the fixed-width ASCII records of the three DDP control files and reads fields back out of
 * them. On the writing side, every field goes through ascii, leftAligned, rightAligned or number,
 * which pad or cut it to its exact width, so each record keeps the size its assert checks. On the
 * reading side, fieldText, fieldNumber and pqTime read raw bytes at the Field offsets from the
 * header that the writer also uses.
 */
#include "ddp/DDPRecords.h"

#include <cassert>

namespace vantrell::ddp
{

namespace
{
/** One byte per character: the records are ASCII, and a character outside printable ASCII
    would otherwise widen its field and shift every later field of the record. */
std::string ascii (const juce::String& text, int width)
{
    // Output stops at width characters, and each non-printable character becomes "?". For example,
    // "Café" at width 4 gives "Caf?".
    std::string out;

    for (auto c : text)
    {
        if ((int) out.size() == width)
            break;

        out += (c >= 0x20 && c <= 0x7e) ? (char) c : '?';
    }

    return out;
}

std::string spaces (int width) { return std::string ((size_t) width, ' '); }

std::string rightAligned (const juce::String& text, int width)
{
    const auto body = ascii (text, width);
    // Text longer than the field keeps its first width characters; shorter text is padded with
    // spaces on the left.
    return spaces (width - (int) body.size()) + body;
}

std::string leftAligned (const juce::String& text, int width)
{
    const auto body = ascii (text, width);
    return body + spaces (width - (int) body.size());
}

std::string number (juce::int64 value, int digits)
{
    // A value too large for its field keeps its low digits rather than widening the record.
    const auto text = juce::String (value).paddedLeft ('0', digits);
    // For example, 7 with 2 digits gives "07", and 123 with 2 digits gives "23".
    return ascii (text.substring (text.length() - digits), digits);
}
} // namespace

std::string pqEntry (const PQEntry& entry)
{
    const auto& t = entry.time;
    // Track and index are the two-character strings from PQEntry, so "AA" passes through
    // unchanged. The control field is "41" for data-session entries and "01" otherwise.
    auto text = "VVVS" + leftAligned (entry.track, 2) + leftAligned (entry.index, 2) + spaces (2)
                + number (t.getMinutes(), 2) + number (t.getSeconds(), 2) + number (t.getFrames(), 2)
                + (entry.dataSession ? "41" : "01") + spaces (2) + rightAligned (entry.isrc, 12)
                + rightAligned (entry.upc, 13) + spaces (19);
    // The size check applies only in builds where assert is active.
    assert (text.size() == (size_t) pqEntryBytes);
    return text;
}

std::string mapEntry (const MapEntry& entry)
{
    using Kind = MapEntry::Kind;
    const auto isImage = entry.kind == Kind::audioImage || entry.kind == Kind::dataImage;
    const auto isData = entry.kind == Kind::dataImage;

    std::string fileName;
    std::string subcode = spaces (8);

    switch (entry.kind)
    {
        case Kind::cdText:
            fileName = leftAligned (names::cdText, 17);
            subcode = "CDTEXT  ";
            break;
        case Kind::pqDescriptor:
            fileName = leftAligned (names::pqDescriptor, 17);
            subcode = "PQ DESCR";
            break;
        case Kind::audioImage:
        case Kind::dataImage: fileName = leftAligned (entry.fileName, 17); break;
    }

    // Apart from the length, start and file name, every field is fixed by the stream's kind. Image
    // streams carry "D0" and text streams "S0", and only a data image gets the session flag "S".
    auto text = std::string ("VVVM") + (isImage ? "D0" : "S0") + spaces (8) + number (entry.length, 8)
                + (isData    ? number (entry.start, 8)
                   : isImage ? std::string ("00000000")
                             : spaces (8))
                + subcode
                + (isData    ? "10"
                   : isImage ? "DA"
                             : "  ")
                + (isData    ? "0"
                   : isImage ? "7"
                             : " ")
                + (isImage ? "0" : " ") + spaces (4)
                + (isData    ? " 150"
                   : isImage ? "0150"
                             : "    ")
                + spaces (4) + spaces (1) + (entry.kind == Kind::cdText ? "00" : "  ") + spaces (2) + spaces (12)
                + "017" + fileName + (isData ? "S" : " ") + spaces (4) + spaces (8) + spaces (9) + spaces (15);
    assert (text.size() == (size_t) mapEntryBytes);
    return text;
}

std::string identifierRecord (const juce::String& mcn, bool hasDataSession)
{
    // The "O" flag is set only when the disc has a data session.
    auto text = "DDP 2.00" + rightAligned (mcn, 13) + spaces (8) + spaces (8) + spaces (1) + spaces (48)
                + (hasDataSession ? "O" : " ") + "CD" + spaces (5) + spaces (2) + spaces (32);
    assert (text.size() == (size_t) identifierBytes);
    return text;
}

juce::String fieldText (const char* record, size_t recordBytes, Field field)
{
    // A field that reaches past the record yields empty text, which fieldNumber then reads as 0.
    if ((size_t) (field.offset + field.width) > recordBytes)
        return {};

    // Latin-1 so that any byte of a damaged file becomes one character of the message.
    juce::String text;

    // Each byte maps to the character with the same value from 0 to 255, so the text always has
    // exactly width characters.
    for (int i = 0; i < field.width; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (uint8_t) record[field.offset + i]);

    return text;
}

int fieldNumber (const char* record, size_t recordBytes, Field field)
{
    const auto text = fieldText (record, recordBytes, field);
    // For example, "07" gives 7, while "AA" and " 7" give 0 because a space is not a digit.
    return text.isNotEmpty() && text.containsOnly ("0123456789") ? text.getIntValue() : 0;
}

CDDuration pqTime (const char* entry)
{
    const auto bytes = (size_t) pqEntryBytes;
    return CDDuration (fieldNumber (entry, bytes, pq::minutes), fieldNumber (entry, bytes, pq::seconds),
                       fieldNumber (entry, bytes, pq::frames));
}

} // namespace vantrell::ddp
