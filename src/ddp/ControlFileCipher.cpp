/*
 * Applies Blowfish in place to a buffer one 8-byte group at a time, each group read as two
 * little-endian words and written back the same way, so the bytes come out alike on every
 * platform.
 */
#include "ddp/ControlFileCipher.h"

#include "core/SecureRandom.h"

#include <cstring>

namespace vantrell
{

namespace
{
template <typename Operation>
void forEachGroup (void* data, size_t numBytes, Operation&& operation)
{
    auto* bytes = static_cast<uint8_t*> (data);

    // The loop stops before a tail shorter than a group, which is left unchanged.
    for (size_t i = 0; i + ControlFileCipher::groupBytes <= numBytes; i += ControlFileCipher::groupBytes)
    {
        auto left = juce::ByteOrder::littleEndianInt (bytes + i);
        auto right = juce::ByteOrder::littleEndianInt (bytes + i + 4);
        operation (left, right);
        left = juce::ByteOrder::swapIfBigEndian (left);
        right = juce::ByteOrder::swapIfBigEndian (right);
        std::memcpy (bytes + i, &left, 4);
        std::memcpy (bytes + i + 4, &right, 4);
    }
}
} // namespace

// The random key is a temporary that lives until the delegated constructor has built the BlowFish
// state from it.
ControlFileCipher::ControlFileCipher() : ControlFileCipher (secureRandomBytes ((size_t) keyBytes).getData(), keyBytes)
{
}

ControlFileCipher::ControlFileCipher (const void* key, int numKeyBytes) : blowfish (key, numKeyBytes) {}

void ControlFileCipher::encipher (void* data, size_t numBytes) const noexcept
{
    forEachGroup (data, numBytes, [this] (uint32_t& l, uint32_t& r) { blowfish.encrypt (l, r); });
}

void ControlFileCipher::decipher (void* data, size_t numBytes) const noexcept
{
    forEachGroup (data, numBytes, [this] (uint32_t& l, uint32_t& r) { blowfish.decrypt (l, r); });
}

} // namespace vantrell
