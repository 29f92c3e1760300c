#pragma once

#include "cli/TerminalInteraction.h"
#include "ddp/ChecksumList.h"

namespace vantrell::cli
{

/** Reads the fileset in folder as the application does after writing one, then checks every
    line of its checksum list. True only when the reading showed no error and no warning, and
    every file of the fileset has a line in the list that matches. fileset receives the names
    of the fileset's files, the list included; onMatch is told of every matching line. */
bool checkFileset (const juce::File& folder, TerminalInteraction& ui, juce::StringArray& fileset,
                   const std::function<void (const checksumList::Entry&)>& onMatch);

} // namespace vantrell::cli
