#pragma once

#include "ddp/ControlFileCipher.h"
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
/** The fileset a sheet describes. */
struct Fileset
{
    juce::File folder;
    juce::String masterName; ///< how the sheet names the master

    /** Deciphers DDPID, DDPMS and PQDESCR where the package keeps them enciphered on disk, so
        that the sheet gives the checksums of the files as they are delivered. */
    const ControlFileCipher* cipher = nullptr;
};

/** Writes the sheet of the laid-out project, read from the fileset, to pdfFile. Returns false
    with a message in error when the file can't be written. */
bool write (const CDItem& project, const Fileset& fileset, const juce::File& pdfFile, juce::String& error);
} // namespace pqSheet

} // namespace vantrell
