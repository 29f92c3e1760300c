/*
 * Predicts how many CD-Text packs the project needs without building them. For each of the six
 * text types it adds up the bytes of the disc string and the index-1 rows' strings, decides
 * whether the type is written, and rounds up to whole 12-byte payloads. Identification and genre
 * are sized from their single strings. total() then adds the size-information packs to the
 * per-type counts.
 */
#include "project/CDTextPackCount.h"

#include <numeric>

namespace vantrell
{

namespace
{
constexpr int payloadBytes = 12;

// Rounds up to whole payloads: 13 bytes give (13 + 11) / 12 = 2 packs, and 12 bytes give 1.
int packsFor (int bytes) { return (bytes + payloadBytes - 1) / payloadBytes; }

/** Bytes of one text type: every string with its closing 0x00. */
int textBytes (const CDItem& project, const juce::String& discText, juce::String IndexItem::*field)
{
    auto bytes = discText.length() + 1;

    for (auto& row : project.rows)
        if (row->index == 1)
            bytes += ((*row).*field).length() + 1;

    return bytes;
}
} // namespace

int CDTextPackCounts::total() const noexcept
{
    return std::accumulate (perType.begin(), perType.end(), sizeInformation);
}

CDTextPackCounts countCDTextPacks (const CDItem& project, const juce::String& genreText)
{
    CDTextPackCounts counts;

    if (project.rows.empty())
        return counts;

    counts.sizeInformation = 3;

    const struct
    {
        const juce::String& discText;
        juce::String IndexItem::*field;
    } textTypes[] = { { project.discTitle, &IndexItem::title },
                      { project.discPerformer, &IndexItem::performer },
                      { project.discSongwriter, &IndexItem::songwriter },
                      { project.discComposer, &IndexItem::composer },
                      { project.discArranger, &IndexItem::arranger },
                      { project.discMessage, &IndexItem::message } };

    // One 0x00 per track and one for the disc is all an unused type would hold.
    const auto bytesOfEmptyType = project.rows.back()->track + 1;

    for (size_t type = 0; type < std::size (textTypes); ++type)
    {
        const auto bytes = textBytes (project, textTypes[type].discText, textTypes[type].field);
        const auto alwaysWritten = type < 2;

        // Types other than title and performer count only when they hold more than one 0x00 per
        // string, which means at least one of their strings is non-empty.
        if (alwaysWritten || bytes > bytesOfEmptyType)
            counts.perType[type] = packsFor (bytes);
    }

    if (project.discIdentification.isNotEmpty())
        counts.perType[6] = packsFor (project.discIdentification.length() + 1);

    if (project.genreCode != 0)
        counts.perType[7] = packsFor (2 + genreText.length() + 1);

    return counts;
}

} // namespace vantrell
