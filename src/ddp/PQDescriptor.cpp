/*
 * Builds the PQ descriptor text by appending one pqEntry per marker in disc order: the lead-in,
 * each row, the audio lead-out, then for an Enhanced CD the data session's lead-in, rows and
 * lead-out, and last the closing lead-out.
 */
#include "ddp/PQDescriptor.h"

#include "ddp/DDPRecords.h"

namespace vantrell::ddp
{

std::string buildPQDescriptor (const CDItem& project)
{
    std::string text;
    auto add = [&text] (const PQEntry& entry) { text += pqEntry (entry); };
    auto twoDigits = [] (int value) { return juce::String (value).paddedLeft ('0', 2); };
    const auto hasData = ! project.dataRows.empty();

    // The lead-in is the only entry that carries the disc's MCN; every other entry passes an empty
    // one.
    add ({ "00", "00", project.leadInMarker->start, false, {}, project.mcn });

    for (int i = 0; i < project.rowCount(); ++i)
    {
        const auto& row = *project.getRow (i);

        // A track 1 index 0 row is written only when it is at position 0; any later one is
        // skipped, so that pause appears once.
        if (row.track == 1 && row.index == 0 && i != 0)
            continue;

        add ({ twoDigits (row.track), twoDigits (row.index), row.start, false, row.isrc, {} });
    }

    add ({ "AA", "01", project.audioLeadOutMarker->start, false, {}, {} });

    if (hasData)
    {
        add ({ "00", "00", project.dataLeadInMarker->start, true, {}, {} });

        for (auto& row : project.dataRows)
            add ({ twoDigits (row->track), twoDigits (row->index), row->start, true, row->isrc, {} });

        add ({ "AA", "01", project.dataLeadOutMarker->start, true, {}, {} });
    }

    // The closing lead-out gets the same flag as the data entries only when a data session exists.
    add ({ "AA", "01", project.endMarker->start, hasData, {}, {} });
    return text;
}

} // namespace vantrell::ddp
