#pragma once

#include "core/UserInteraction.h"
#include "ddp/ChecksumLine.h"

#include <vector>

namespace vantrell
{

/**
    The fileset's "MD5-Checksum.md5": one line per file, the 32 lower-case hexadecimal digits of
    its MD5, " *", its name and "\r\n" (the format md5sum reads). Any thread.
*/
namespace checksumList
{
/** The MD5 of a file's bytes as lower-case hexadecimal, streamed; empty when it can't be read. */
juce::String md5OfFile (const juce::File& file);

/** One line of the list. */
juce::String line (const juce::String& md5, const juce::String& fileName);

/** Checks every line of the folder's list (in any form parseLine reads) against the files beside it. Each mismatch,
        missing file or malformed line is shown as an error; matching files are passed to
        onMatch. Returns true when the list exists, holds at least one line and all match. */
bool verify (const juce::File& folder, UserInteraction& ui, const std::function<void (const Entry&)>& onMatch);
} // namespace checksumList

} // namespace vantrell
