#include "ddp/ControlFileCipher.h"

#include <gtest/gtest.h>

using vantrell::ControlFileCipher;

TEST (ControlFileCipher, RoundTripsWholeGroupsAndLeavesTheTail)
{
    juce::MemoryBlock plain;
    for (int i = 0; i < 37; ++i)
        plain.append ("DDPPQ", 1 + (size_t) (i % 5));

    auto data = plain;
    ControlFileCipher cipher;
    cipher.encipher (data.getData(), data.getSize());

    const auto whole = plain.getSize() / 8 * 8;
    EXPECT_NE (std::memcmp (data.getData(), plain.getData(), whole), 0);
    EXPECT_EQ (std::memcmp (data.begin() + whole, plain.begin() + whole, plain.getSize() - whole), 0);

    cipher.decipher (data.getData(), data.getSize());
    EXPECT_EQ (data, plain);
}

TEST (ControlFileCipher, MatchesBlowfishOnLittleEndianWords)
{
    const uint8_t key[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    ControlFileCipher cipher (key, 16);
    juce::BlowFish reference (key, 16);

    uint8_t bytes[8] = { 0x44, 0x44, 0x50, 0x20, 0x32, 0x2e, 0x30, 0x30 };
    uint32_t left = 0x20504444, right = 0x30302e32;
    reference.encrypt (left, right);
    cipher.encipher (bytes, sizeof (bytes));

    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), left);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), right);
}

TEST (ControlFileCipher, EachRunHasItsOwnKey)
{
    uint8_t a[8] = {}, b[8] = {};
    ControlFileCipher().encipher (a, 8);
    ControlFileCipher().encipher (b, 8);
    EXPECT_NE (std::memcmp (a, b, 8), 0);
}
