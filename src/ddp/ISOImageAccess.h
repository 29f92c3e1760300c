#pragma once

#include <juce_core/juce_core.h>

#include <fstream>
#include <optional>

namespace vantrell
{

/**
    One open handle on an image file with the field routines of ISO 9660: bytes, 32-bit
    little-endian, big-endian and both-endian values (read from the big-endian half, written
    as both) at byte positions. Reads past the end give nothing; every failure is remembered.
    Used by ISOfile on whichever thread calls it.
*/
class ISOImageAccess final
{
public:
    enum class Mode
    {
        readOnly,
        readWrite
    };

    ISOImageAccess (const juce::File& file, Mode mode);

    bool isOpen() const noexcept { return open; }
    juce::int64 size() const noexcept { return fileSize; }

    /** True only when all numBytes could be read. */
    bool read (juce::int64 position, void* destination, size_t numBytes);
    bool write (juce::int64 position, const void* source, size_t numBytes);

    std::optional<int> readByte (juce::int64 position);
    std::optional<uint32_t> readLittleEndian32 (juce::int64 position);
    std::optional<uint32_t> readBigEndian32 (juce::int64 position);
    std::optional<uint32_t> readBothEndian32 (juce::int64 position);

    void writeLittleEndian32 (juce::int64 position, uint32_t value);
    void writeBigEndian32 (juce::int64 position, uint32_t value);
    void writeBothEndian32 (juce::int64 position, uint32_t value);

    /** Flushes and tells whether every write so far succeeded. */
    bool finishWriting();

private:
    std::fstream stream;
    juce::int64 fileSize = 0;
    bool open = false;
    bool writeFailed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ISOImageAccess)
};

} // namespace vantrell
