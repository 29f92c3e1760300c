#pragma once

#include "project/CDItem.h"

namespace vantrell
{

/**
    The PQ sheet: a PDF of one or two A4 pages that a plant checks the master against. It holds
    the disc data (album title, performer, MCN, total length, number of tracks), a line per
    track and index (track, index, start, length, ISRC, title, performer; times as mm:ss:ff),
    the lead-outs, the data session if there is one, and the MD5 of each file of the fileset
    (the files its MD5 list names, else every file of its folder). Drawn with cairo's PDF
    surface. Any thread, one sheet at a time.
*/
namespace pqSheet
{
/** Writes the sheet of the laid-out project, read from the fileset in folder, to pdfFile;
    masterName names the master on the sheet. Returns false with a message in error when the
    file can't be written. */
bool write (const CDItem& project, const juce::File& folder, const juce::String& masterName, const juce::File& pdfFile,
            juce::String& error);
} // namespace pqSheet

} // namespace vantrell
