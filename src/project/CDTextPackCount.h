#pragma once

#include "project/CDItem.h"

#include <array>

namespace vantrell
{

/** One CD-Text block holds at most this many packs (its sequence numbers are one byte),
    the three size-information packs included. */
constexpr int maxCDTextPacksPerBlock = 256;

/** How many 18-byte packs the project's CD-Text takes in the one block that is written. */
struct CDTextPackCounts
{
    /** Packs of the types 0x80 (title) to 0x87 (genre), in type order; the size information
        stores these counts. */
    std::array<int, 8> perType {};

    /** The size information's packs of type 0x8F: 3 whenever anything is written. */
    int sizeInformation = 0;

    /** Every pack of the block, the three size-information packs included. */
    int total() const noexcept;
};

/**
    Counts the packs exactly as the CD-Text writer fills them: every string becomes one byte
    per character and a closing 0x00; the disc's string comes first, then each track's string
    from its index-1 row; the bytes of one type are padded to whole 12-byte payloads. Title and
    performer are always written; songwriter, composer, arranger and message only when one of
    their strings is set; identification only when set; genre only when its code is not 0, as
    the code's two bytes, genreText and a 0x00.

    genreText is the genre's name as the writer stores it for project.genreCode; it is passed in
    because the genre table lives with the writer. A project without rows has no CD-Text: all
    counts are 0.

    Validation uses it to refuse CD-Text that would not fit one block; the writer can use it for
    the size information.
*/
CDTextPackCounts countCDTextPacks (const CDItem& project, const juce::String& genreText);

} // namespace vantrell
