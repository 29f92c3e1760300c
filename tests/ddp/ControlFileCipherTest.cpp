/*
 * Tests the cipher applied to DDP control files. It runs a round trip over a buffer whose size is
 * not a multiple of 8. It checks agreement with published Blowfish ECB vectors once each 8-byte
 * group is read as two little-endian 32-bit words. It also checks that two default-constructed
 * ciphers differ.
 */
#include "ddp/ControlFileCipher.h"

#include <gtest/gtest.h>

using vantrell::ControlFileCipher;

TEST (ControlFileCipher, RoundTripsWholeGroupsAndLeavesTheTail)
{
    juce::MemoryBlock plain;
    // Each pass appends 1 to 5 bytes: 7 full cycles of 15 bytes, then 1 + 2 more, give 108 bytes.
    for (int i = 0; i < 37; ++i)
        plain.append ("DDPPQ", 1 + (size_t) (i % 5));

    auto data = plain;
    ControlFileCipher cipher;
    cipher.encipher (data.getData(), data.getSize());

    // Only whole 8-byte groups are enciphered: 108 / 8 * 8 = 104, so the last 4 bytes must come
    // through untouched.
    const auto whole = plain.getSize() / 8 * 8;
    EXPECT_NE (std::memcmp (data.getData(), plain.getData(), whole), 0);
    EXPECT_EQ (std::memcmp (data.begin() + whole, plain.begin() + whole, plain.getSize() - whole), 0);

    cipher.decipher (data.getData(), data.getSize());
    EXPECT_EQ (data, plain);
}

namespace
{
juce::MemoryBlock fromHex (const char* hex)
{
    juce::MemoryBlock bytes;
    bytes.loadFromHexString (hex);
    return bytes;
}

/** Turns each 32-bit word of a group around: the published vectors write a group as two
    big-endian words, the control files store them little-endian. */
juce::MemoryBlock swapWords (juce::MemoryBlock group)
{
    auto* bytes = static_cast<uint8_t*> (group.getData());

    for (size_t word = 0; word + 4 <= group.getSize(); word += 4)
    {
        std::swap (bytes[word], bytes[word + 3]);
        std::swap (bytes[word + 1], bytes[word + 2]);
    }

    return group;
}
} // namespace

TEST (ControlFileCipher, MatchesThePublishedBlowfishVectorsOnLittleEndianWords)
{
    // Eric Young's Blowfish ECB test vectors (key, plain text, cipher text).
    const struct
    {
        const char* key;
        const char* plain;
        const char* enciphered;
    } vectors[] = {
        { "0000000000000000", "0000000000000000", "4ef997456198dd78" },
        { "ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a" },
        { "3000000000000000", "1000000000000001", "7d856f9a613063f2" },
        { "1111111111111111", "1111111111111111", "2466dd878b963c9d" },
        { "0123456789abcdef", "1111111111111111", "61f9c3802281b096" },
        { "1111111111111111", "0123456789abcdef", "7d0cc630afda1ec7" },
        { "fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d" },
        { "7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b" },
    };

    // Each vector builds a cipher from its key. The plain text is word-swapped into the stored
    // order before enciphering and swapped back before comparing, and deciphering must restore it.
    for (auto v : vectors)
    {
        const auto key = fromHex (v.key);
        const ControlFileCipher cipher (key.getData(), (int) key.getSize());

        auto group = swapWords (fromHex (v.plain));
        cipher.encipher (group.getData(), group.getSize());
        EXPECT_EQ (swapWords (group), fromHex (v.enciphered)) << v.key << " " << v.plain;

        cipher.decipher (group.getData(), group.getSize());
        EXPECT_EQ (swapWords (group), fromHex (v.plain)) << v.key << " " << v.plain;
    }
}

TEST (ControlFileCipher, EachRunHasItsOwnKey)
{
    // Both ciphers come from the default constructor, so each picks its own key; enciphering the
    // same zero group must then give different bytes.
    uint8_t a[8] = {}, b[8] = {};
    ControlFileCipher().encipher (a, 8);
    ControlFileCipher().encipher (b, 8);
    EXPECT_NE (std::memcmp (a, b, 8), 0);
}
