#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/**
    Reading files that arrive from outside (filesets, lists, project files): only regular files
    are read, since a FIFO, a device or a link to one would block or never end, and only up to a
    size that follows from the file's format. Any thread.
*/
namespace regularFile
{
/** True when the path names a regular file; a link counts as what it points to. */
bool exists (const juce::File& file);

/** True when the path itself is a regular file, not a link to one: what is sent elsewhere must
    be the file that was checked, not whatever a link points to at the time. */
bool existsWithoutLink (const juce::File& file);

enum class ReadResult
{
    ok,
    missing,
    notRegular,
    tooLarge,
    unreadable
};

/** Reads the whole file into block unless it is larger than maxBytes. The file is opened
    without waiting and checked after opening, so nothing can swap it for a FIFO in between. */
ReadResult read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& block);

/** The message for a read that failed, naming the file by the given name: "File not found: "
    + name + "." when it is missing. Empty for ReadResult::ok. */
juce::String problemText (ReadResult result, const juce::String& name);
} // namespace regularFile

} // namespace vantrell
