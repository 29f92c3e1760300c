#pragma once

#include "project/CDItem.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vantrell
{

/**
    The raw CD-Text packs of CDTEXT.BIN: 18 bytes each (type, track, sequence number,
    flags and character position, 12 payload bytes, CRC high byte first). The project's
    CD-Text always becomes one block in ISO 8859-1.

    Everything here is pure computation; any thread may call it.
*/
using CDTextPack = std::array<uint8_t, 18>;

constexpr int cdTextPackBytes = 18;
constexpr int cdTextPayloadBytes = 12;

/** A block's sequence numbers and counts are single bytes: 256 packs at most, the three
    size-information packs included. */
constexpr int maxCDTextPacks = 256;

/** The block that represents a project's CD-Text, in file order. */
struct CDTextBlock
{
    /** Packs of the types 0x80 to 0x87 in type order, then the three size-information packs.
        Sequence numbers past 255 wrap, so a block of more than maxCDTextPacks must not be
        written. */
    std::vector<CDTextPack> packs;

    /** Packs of each of the types 0x80 (TITLE) to 0x87 (GENRE). */
    std::array<int, 8> packsPerType {};

    int numPacks() const noexcept { return (int) packs.size(); }
};

/**
    Builds the packs for the project's disc data and the per-track strings of its index-1
    rows. TITLE and PERFORMER are always present; SONGWRITER, COMPOSER, ARRANGER and MESSAGE
    only when one of their strings is set; IDENTIFICATION when set; GENRE when genreCode is
    not 0. A project without rows gives an empty block (no packs at all).

    This is the one place that decides what the block holds: the file writer writes it and
    project validation counts it.
*/
CDTextBlock buildCDTextBlock (const CDItem& project);

/** CRC-16 with polynomial 0x1021, initial value 0, not reflected, result inverted (the
    CRC-16/GSM of the CRC catalogue); a pack stores the CRC of its first 16 bytes. */
uint16_t cdTextCrc (const uint8_t* data, size_t numBytes = 16) noexcept;

/** The name of a CD-Text genre code (0..29); empty for any other code. */
juce::String genreName (int code);

/** The name of a CD-Text language code (EBU numbering, 0..127); empty for any other code. */
juce::String languageName (int code);

} // namespace vantrell
