#pragma once

#include "core/UserInteraction.h"
#include "project/CDItem.h"

namespace vantrell
{

/**
    Writes the project's CD-Text as CDTEXT.BIN: the packs of buildCDTextBlock and one closing
    0x00 byte, replacing an existing file. Shows no message: returns false with the reason in
    error when the project has no rows, when its CD-Text needs more packs than one block holds
    (a wrapped sequence number would corrupt the file silently), or when the file cannot be
    written.

    Called on the DDP job's thread; touches nothing but the file.
*/
bool writeCDTextFile (const CDItem& project, const juce::File& file, juce::String& error);

/**
    Reads a CDTEXT.BIN into the project: the disc-level strings, the strings of the index-1
    rows (which must exist already), genreCode and languageCode. It reads the first ISO 8859-1
    block, else the last ASCII block. Errors and warnings are shown through ui; returns false
    after an error, keeping what earlier passes stored.

    Called on the message thread (or the command-line tool's thread).
*/
bool readCDTextFile (CDItem& project, const juce::File& file, UserInteraction& ui);

/** Reads CD-Text packs held in memory (a disc's lead-in, without a header) the same way. */
bool readCDTextPacks (CDItem& project, const juce::MemoryBlock& packs, UserInteraction& ui);

} // namespace vantrell
