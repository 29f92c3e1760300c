/*
 * Wraps one std::fstream on an image file for positioned reads and writes. The 32-bit readers and
 * writers all go through read and write, which check the open state and bounds. Reads are limited
 * to the size recorded at opening. Write failures latch in writeFailed, so finishWriting reports
 * any failure since construction.
 */
#include "ddp/ISOImageAccess.h"

namespace vantrell
{

ISOImageAccess::ISOImageAccess (const juce::File& file, Mode mode)
{
    // A missing file leaves open false and fileSize 0, so every later read and write fails.
    if (! file.existsAsFile())
        return;

    const auto flags =
        std::ios::binary | std::ios::in | (mode == Mode::readWrite ? std::ios::out : std::ios::openmode());
    stream.open (file.getFullPathName().toStdString(), flags);
    open = stream.is_open();
    // fileSize is taken once here, so bytes that write appends beyond it stay outside the read
    // bound.
    fileSize = open ? file.getSize() : 0;
}

bool ISOImageAccess::read (juce::int64 position, void* destination, size_t numBytes)
{
    // Example: with fileSize 2048, a 4-byte read at 2046 fails here rather than returning a short
    // read.
    if (! open || position < 0 || position + (juce::int64) numBytes > fileSize)
        return false;

    // Clears failbit or eofbit left by an earlier call, since a stream with failbit set ignores
    // the seek.
    stream.clear();
    stream.seekg (position);
    stream.read (static_cast<char*> (destination), (std::streamsize) numBytes);
    return stream.gcount() == (std::streamsize) numBytes;
}

bool ISOImageAccess::write (juce::int64 position, const void* source, size_t numBytes)
{
    if (! open || position < 0)
    {
        writeFailed = true;
        return false;
    }

    stream.clear();
    stream.seekp (position);
    stream.write (static_cast<const char*> (source), (std::streamsize) numBytes);

    if (! stream.good())
        writeFailed = true;

    // Returns false once any earlier write failed, even when this one succeeded.
    return ! writeFailed;
}

std::optional<int> ISOImageAccess::readByte (juce::int64 position)
{
    uint8_t byte;
    return read (position, &byte, 1) ? std::optional<int> (byte) : std::nullopt;
}

std::optional<uint32_t> ISOImageAccess::readLittleEndian32 (juce::int64 position)
{
    uint8_t b[4];
    return read (position, b, 4) ? std::optional<uint32_t> (juce::ByteOrder::littleEndianInt (b)) : std::nullopt;
}

std::optional<uint32_t> ISOImageAccess::readBigEndian32 (juce::int64 position)
{
    uint8_t b[4];
    return read (position, b, 4) ? std::optional<uint32_t> (juce::ByteOrder::bigEndianInt (b)) : std::nullopt;
}

std::optional<uint32_t> ISOImageAccess::readBothEndian32 (juce::int64 position)
{
    // A both-endian field stores the little-endian copy first, so the big-endian half starts at
    // position + 4.
    return readBigEndian32 (position + 4);
}

void ISOImageAccess::writeLittleEndian32 (juce::int64 position, uint32_t value)
{
    const uint8_t b[4] = { (uint8_t) value, (uint8_t) (value >> 8), (uint8_t) (value >> 16), (uint8_t) (value >> 24) };
    write (position, b, 4);
}

void ISOImageAccess::writeBigEndian32 (juce::int64 position, uint32_t value)
{
    const uint8_t b[4] = { (uint8_t) (value >> 24), (uint8_t) (value >> 16), (uint8_t) (value >> 8), (uint8_t) value };
    write (position, b, 4);
}

void ISOImageAccess::writeBothEndian32 (juce::int64 position, uint32_t value)
{
    writeLittleEndian32 (position, value);
    writeBigEndian32 (position + 4, value);
}

bool ISOImageAccess::finishWriting()
{
    if (open)
    {
        // Clearing first lets the flush run even after a failed read left the stream in a failed
        // state.
        stream.clear();
        stream.flush();

        if (! stream.good())
            writeFailed = true;
    }

    return open && ! writeFailed;
}

} // namespace vantrell
