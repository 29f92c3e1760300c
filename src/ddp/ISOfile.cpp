#include "ddp/ISOfile.h"

#include "ddp/ISOImageAccess.h"

#include <set>
#include <vector>

namespace vantrell
{

namespace
{
constexpr juce::int64 sector = ISOfile::sectorBytes;
constexpr juce::int64 systemAreaBytes = 16 * sector; // the primary descriptor's place in a volume
constexpr size_t scanChunkBytes = 1 << 20;

// Offsets inside a volume descriptor.
constexpr int volumeSpaceSizeField = 80;
constexpr int pathTableSizeField = 132;
constexpr int littleEndianPathTableField = 140;
constexpr int optionalLittleEndianPathTableField = 144;
constexpr int bigEndianPathTableField = 148;
constexpr int optionalBigEndianPathTableField = 152;
constexpr int rootRecordField = 156;
constexpr size_t dotRecordBytes = 34; // a directory record with a one-byte identifier and no system use

constexpr int primaryDescriptor = 1, supplementaryDescriptor = 2, terminatorDescriptor = 255;

/** Calls visit (position, bytes) for every position start, start + step, ... that lies inside
    the file, with at least `span` bytes readable there (fewer at the file's end); stops when
    visit returns true. Reads the file in large chunks rather than field by field. */
template <typename Visit>
void scanSteps (ISOImageAccess& image, juce::int64 start, juce::int64 step, size_t span, Visit&& visit)
{
    std::vector<uint8_t> chunk;
    const auto stepsPerChunk = juce::jmax ((juce::int64) 1, (juce::int64) scanChunkBytes / step);

    for (auto base = start; base >= 0 && base < image.size(); base += stepsPerChunk * step)
    {
        const auto wanted = juce::jmin (image.size() - base, stepsPerChunk * step + (juce::int64) span);
        chunk.resize ((size_t) wanted);

        if (! image.read (base, chunk.data(), chunk.size()))
            return;

        for (juce::int64 offset = 0; offset < stepsPerChunk * step && offset < wanted; offset += step)
        {
            const auto available = (size_t) juce::jmin ((juce::int64) span, wanted - offset);

            if (visit (base + offset, chunk.data() + offset, available))
                return;
        }
    }
}

juce::int64 findPrimary (ISOImageAccess& image)
{
    juce::int64 found = -1;

    scanSteps (image, 0, 16, 6, [&] (juce::int64 position, const uint8_t* bytes, size_t available) {
        if (available < 6 || bytes[0] != primaryDescriptor || std::memcmp (bytes + 1, "CD001", 5) != 0)
            return false;

        found = position;
        return true;
    });

    return found;
}

juce::int64 findMasteredStart (ISOImageAccess& image)
{
    const auto primary = findPrimary (image);

    if (primary <= 0)
        return -1;

    const auto rootLength = image.readByte (primary + rootRecordField);
    const auto rootLocation = image.readBothEndian32 (primary + rootRecordField + 2);

    if (! rootLength || ! rootLocation)
        return -1;

    const auto recordedAddress = (juce::int64) *rootLocation * sector;
    juce::int64 result = -1;

    // The root directory's first record ("." : identifier length 1, identifier byte 0) normally
    // has the root record's length; with Rock Ridge it carries system-use data and is longer.
    const auto isRootSelfRecord = [&] (const uint8_t* bytes, size_t available) {
        if (bytes[0] == *rootLength)
            return true;

        return available >= dotRecordBytes && bytes[0] >= dotRecordBytes && bytes[32] == 1 && bytes[33] == 0;
    };

    scanSteps (image, primary, sector, dotRecordBytes,
               [&] (juce::int64 position, const uint8_t* bytes, size_t available) {
                   if (available < 10 || ! isRootSelfRecord (bytes, available)
                       || (juce::int64) juce::ByteOrder::bigEndianInt (bytes + 6) * sector != recordedAddress)
                       return false;

                   result = recordedAddress + primary - position - systemAreaBytes;
                   return true;
               });

    return result;
}

/** Rewrites one volume's sector numbers; positions always come from the values as they were
    before the call. */
class Relocation
{
public:
    Relocation (ISOImageAccess& imageToChange, juce::int64 primaryOffset, juce::int64 masteredAt,
                juce::int64 distanceBytes)
        : image (imageToChange),
          volumeStart (primaryOffset - systemAreaBytes - juce::jmax ((juce::int64) 0, masteredAt)),
          primary (primaryOffset), distance (distanceBytes)
    {
    }

    void run()
    {
        std::vector<Tables> descriptorTables;

        for (auto position = primary;; position += sector)
        {
            const auto type = image.readByte (position);

            if (! type || *type == terminatorDescriptor)
                break;

            if (*type == primaryDescriptor || *type == supplementaryDescriptor)
            {
                descriptorTables.push_back (relocateDescriptor (position));
                descriptorTables.back().isPrimary = *type == primaryDescriptor;
            }
        }

        for (auto& tables : descriptorTables)
        {
            // Rock Ridge lives in the primary tree's System Use areas; Joliet has none.
            systemUseHoldsSectors = tables.isPrimary;
            walkPathTable (tables.littleEndian, tables.size, PathTable::littleEndianWithDirectories);
            walkPathTable (tables.optionalLittleEndian, tables.size, PathTable::littleEndian);
            walkPathTable (tables.bigEndian, tables.size, PathTable::bigEndian);
            walkPathTable (tables.optionalBigEndian, tables.size, PathTable::bigEndian);
        }
    }

private:
    enum class PathTable
    {
        littleEndianWithDirectories,
        littleEndian,
        bigEndian
    };

    struct Tables
    {
        uint32_t littleEndian = 0, optionalLittleEndian = 0, bigEndian = 0, optionalBigEndian = 0;
        juce::int64 size = 0;
        bool isPrimary = false;
    };

    uint32_t relocated (uint32_t location) const
    {
        return (uint32_t) (((juce::int64) location * sector - distance) / sector);
    }

    juce::int64 positionOf (uint32_t location) const { return volumeStart + (juce::int64) location * sector; }

    /** Relocates one field and gives back its old value (0 when it cannot be read). */
    uint32_t relocateLittleEndian (juce::int64 position, bool keepZero = false)
    {
        const auto old = image.readLittleEndian32 (position);

        if (old && ! (keepZero && *old == 0))
            image.writeLittleEndian32 (position, relocated (*old));

        return old.value_or (0);
    }

    uint32_t relocateBigEndian (juce::int64 position, bool keepZero = false)
    {
        const auto old = image.readBigEndian32 (position);

        if (old && ! (keepZero && *old == 0))
            image.writeBigEndian32 (position, relocated (*old));

        return old.value_or (0);
    }

    uint32_t relocateBothEndian (juce::int64 position)
    {
        const auto old = image.readBothEndian32 (position);

        if (old)
            image.writeBothEndian32 (position, relocated (*old));

        return old.value_or (0);
    }

    Tables relocateDescriptor (juce::int64 descriptor)
    {
        Tables tables;
        tables.littleEndian = relocateLittleEndian (descriptor + littleEndianPathTableField);
        tables.bigEndian = relocateBigEndian (descriptor + bigEndianPathTableField);
        // An optional table at location 0 means there is none.
        tables.optionalLittleEndian = relocateLittleEndian (descriptor + optionalLittleEndianPathTableField, true);
        tables.optionalBigEndian = relocateBigEndian (descriptor + optionalBigEndianPathTableField, true);
        tables.size = image.readBothEndian32 (descriptor + pathTableSizeField).value_or (0);
        relocateBothEndian (descriptor + rootRecordField + 2);
        return tables;
    }

    /** Walks the records up to an empty identifier or the table's recorded size, whichever
        comes first, so a table that fills its last sector does not run into the next one.
        A table shared by several descriptors is relocated once. */
    void walkPathTable (uint32_t location, juce::int64 tableSize, PathTable kind)
    {
        if (location == 0 || ! visitedTables.insert (location).second)
            return;

        const auto start = positionOf (location);

        for (auto position = start; position - start < tableSize;)
        {
            const auto identifierLength = image.readByte (position);

            if (! identifierLength || *identifierLength == 0)
                break;

            if (kind == PathTable::bigEndian)
            {
                relocateBigEndian (position + 2);
            }
            else
            {
                const auto directory = relocateLittleEndian (position + 2);

                if (kind == PathTable::littleEndianWithDirectories)
                    walkDirectory (directory);
            }

            position += 8 + *identifierLength + (*identifierLength % 2);
        }
    }

    /** Relocates every record of one directory; a zero record length before the directory's
        last sector continues at the next sector. A directory named twice is walked once. */
    void walkDirectory (uint32_t location)
    {
        if (! visitedDirectories.insert (location).second)
            return;

        const auto start = positionOf (location);
        const auto dataLength = image.readBothEndian32 (start + 10);

        if (! dataLength)
            return;

        const auto end = start + juce::jmax ((juce::int64) *dataLength, sector);
        const auto lastSector = end - sector;

        for (auto position = start; position < end;)
        {
            const auto recordLength = image.readByte (position);

            if (! recordLength)
                return;

            if (*recordLength == 0)
            {
                if (position >= lastSector)
                    return;

                position = start + ((position - start) / sector + 1) * sector;
                const auto next = image.readByte (position);

                if (! next || *next == 0)
                    return;

                continue;
            }

            relocateBothEndian (position + 2);

            if (systemUseHoldsSectors)
                relocateSystemUse (position, *recordLength);

            position += *recordLength;
        }
    }

    /** The System Use area of a directory record holds SUSP entries; three of them name
        sectors: CE (where the entries continue), and Rock Ridge's PL and CL (the parent and
        child of a directory moved out of a deep tree). Continuation areas are followed, each
        once, so the entries there move too. */
    void relocateSystemUse (juce::int64 record, int recordLength)
    {
        const auto identifierLength = image.readByte (record + 32);

        if (! identifierLength)
            return;

        // The identifier is padded to an even length.
        const auto areaStart = 33 + *identifierLength + (*identifierLength % 2 == 0 ? 1 : 0);
        std::vector<std::pair<juce::int64, juce::int64>> areas { { record + areaStart, recordLength - areaStart } };

        while (! areas.empty())
        {
            const auto [start, length] = areas.back();
            areas.pop_back();

            for (auto position = start; position + 4 <= start + length;)
            {
                uint8_t header[4] = {};

                if (! image.read (position, header, sizeof (header)) || header[2] < 4
                    || position + header[2] > start + length)
                    break;

                const auto is = [&header] (const char* signature) {
                    return header[0] == (uint8_t) signature[0] && header[1] == (uint8_t) signature[1];
                };

                if (is ("ST"))
                    break;

                if ((is ("PL") || is ("CL")) && header[2] >= 12)
                {
                    relocateBothEndian (position + 4);
                }
                else if (is ("CE") && header[2] >= 28)
                {
                    const auto block = relocateBothEndian (position + 4);
                    const auto offset = image.readBothEndian32 (position + 12);
                    const auto areaLength = image.readBothEndian32 (position + 20);

                    if (offset && areaLength && *offset < sector && *areaLength <= sector - *offset
                        && visitedContinuations.insert ({ block, *offset }).second)
                        areas.push_back ({ positionOf (block) + *offset, *areaLength });
                }

                position += header[2];
            }
        }
    }

    ISOImageAccess& image;
    const juce::int64 volumeStart, primary, distance;
    std::set<uint32_t> visitedTables, visitedDirectories;
    std::set<std::pair<uint32_t, uint32_t>> visitedContinuations;
    bool systemUseHoldsSectors = false;
};
} // namespace

//==============================================================================
ISOfile::ISOfile (const juce::File& imageFile) : file (imageFile) {}

juce::int64 ISOfile::findPrimaryDescriptor() const
{
    ISOImageAccess image (file, ISOImageAccess::Mode::readOnly);
    return findPrimary (image);
}

juce::int64 ISOfile::masteredStart() const
{
    ISOImageAccess image (file, ISOImageAccess::Mode::readOnly);
    return findMasteredStart (image);
}

juce::int64 ISOfile::volumeBytes (juce::int64 sourceOffset) const
{
    juce::FileInputStream in (file);

    if (in.failedToOpen() || sourceOffset < 0
        || ! in.setPosition (sourceOffset + systemAreaBytes + volumeSpaceSizeField + 4))
        return -1;

    uint8_t sizeField[4] = {};

    if (in.read (sizeField, 4) != 4)
        return -1;

    return (juce::int64) juce::ByteOrder::bigEndianInt (sizeField) * sector;
}

bool ISOfile::copyVolumeTo (const juce::File& destination, juce::int64 sourceOffset) const
{
    auto remaining = volumeBytes (sourceOffset);
    juce::FileInputStream in (file);

    if (remaining < 0 || in.failedToOpen())
        return false;

    juce::FileOutputStream out (destination, 32768);

    if (out.failedToOpen() || ! in.setPosition (sourceOffset))
        return false;

    juce::HeapBlock<char> buffer (1 << 20);

    while (remaining > 0)
    {
        const auto got = in.read (buffer.get(), (int) juce::jmin (remaining, (juce::int64) (1 << 20)));

        if (got <= 0)
            break; // a source shorter than its volume: what there is has been copied

        if (! out.write (buffer.get(), (size_t) got))
            return false;

        remaining -= got;
    }

    out.flush();
    return out.getStatus().wasOk();
}

bool ISOfile::relocate (juce::int64 distance) const
{
    ISOImageAccess image (file, ISOImageAccess::Mode::readWrite);

    if (! image.isOpen())
        return false;

    const auto primary = findPrimary (image);

    if (primary < 0)
        return false;

    Relocation (image, primary, findMasteredStart (image), distance).run();
    return image.finishWriting();
}

} // namespace vantrell
