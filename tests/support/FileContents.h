#pragma once

#include <juce_core/juce_core.h>

namespace vantrell::test
{

/** Everything a file holds; empty when it cannot be read. */
inline juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

/** The names of the files and folders in a folder, hidden ones too, sorted: a failed run must
    leave none behind. */
inline juce::StringArray entriesOf (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}

} // namespace vantrell::test
