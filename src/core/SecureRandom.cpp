/*
 * Fills buffers from getrandom, looping because a call may return fewer bytes than asked or be
 * interrupted by a signal. secureRandomHex renders the bytes as hexadecimal text.
 */
#include "core/SecureRandom.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace vantrell
{

juce::MemoryBlock secureRandomBytes (size_t numBytes)
{
    juce::MemoryBlock block (numBytes);
    auto* dest = static_cast<char*> (block.getData());
    size_t filled = 0;

    while (filled < numBytes)
    {
        const auto got = getrandom (dest + filled, numBytes - filled, 0);

        if (got < 0)
        {
            if (errno == EINTR)
                continue;

            throw std::runtime_error ("the system's random source failed");
        }

        filled += (size_t) got;
    }

    return block;
}

juce::String secureRandomHex (size_t numBytes)
{
    const auto bytes = secureRandomBytes (numBytes);
    // A group size of 0 gives two characters per byte with no separators: 8 bytes become 16
    // characters.
    return juce::String::toHexString (bytes.getData(), (int) bytes.getSize(), 0);
}

} // namespace vantrell
