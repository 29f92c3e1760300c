#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/** Bytes from the operating system's secure random source (getrandom). Throws std::runtime_error
    if the source fails, which only happens on a broken system. Any thread. */
juce::MemoryBlock secureRandomBytes (size_t numBytes);

/** numBytes secure random bytes as lower-case hexadecimal text, for unguessable names. */
juce::String secureRandomHex (size_t numBytes);

} // namespace vantrell
