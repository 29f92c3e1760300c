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

} // namespace vantrell::test
