#pragma once

#include <juce_cryptography/juce_cryptography.h>

namespace vantrell
{

/**
    The Blowfish cipher (ECB, 8-byte groups of two little-endian 32-bit words) that keeps
    DDPID, DDPMS and PQDESCR unreadable between writing, verification and upload. The key is
    16 bytes from the system's secure random source, made once per program run and never stored,
    so only the run that wrote a fileset can read these files back.

    Groups are counted from the start of the file: callers that work on a part of a file pass
    whole groups that start at a multiple of 8 in the file. Trailing bytes that do not fill a
    group stay as they are. Stateless after construction, so any thread may use it.
*/
class ControlFileCipher final
{
public:
    /** A cipher with a fresh random key. */
    ControlFileCipher();

    /** A cipher with a given key (tests and tools). */
    ControlFileCipher (const void* key, int keyBytes);

    void encipher (void* data, size_t numBytes) const noexcept;
    void decipher (void* data, size_t numBytes) const noexcept;

    static constexpr size_t groupBytes = 8;
    static constexpr int keyBytes = 16;

private:
    juce::BlowFish blowfish;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlFileCipher)
};

} // namespace vantrell
