#pragma once

#include "project/CDDuration.h"

#include <string>

namespace vantrell::ddp
{

/** The file names of a DDP 2.00 fileset as this product writes them. */
namespace names
{
inline constexpr const char* singleImage = "IMAGE.DAT";
inline constexpr const char* audioImage = "IMAGE01.DAT";
inline constexpr const char* dataImage = "IMAGE02.DAT";
inline constexpr const char* pqDescriptor = "PQDESCR";
inline constexpr const char* cdText = "CDTEXT.BIN";
inline constexpr const char* map = "DDPMS";
inline constexpr const char* identifier = "DDPID";
inline constexpr const char* checksums = "MD5-Checksum.md5";

/** DDPID, DDPMS and PQDESCR, in any case: the files a package keeps enciphered on disk. */
inline bool isControlFile (const juce::String& fileName)
{
    return fileName.equalsIgnoreCase (identifier) || fileName.equalsIgnoreCase (map)
           || fileName.equalsIgnoreCase (pqDescriptor);
}
} // namespace names

/** Record sizes of the three control files. */
inline constexpr int pqEntryBytes = 64;
inline constexpr int mapEntryBytes = 128;
inline constexpr int identifierBytes = 128;

/** Field positions (offset, width) shared by the writer and the reader. */
struct Field
{
    int offset, width;
};

namespace pq
{
inline constexpr Field marker { 0, 4 }, track { 4, 2 }, index { 6, 2 }, minutes { 10, 2 }, seconds { 12, 2 },
    frames { 14, 2 }, control { 16, 2 }, isrc { 20, 12 }, upc { 32, 13 };
}

namespace map
{
inline constexpr Field streamType { 4, 2 }, streamLength { 14, 8 }, streamStart { 22, 8 }, subcode { 30, 8 },
    cdMode { 38, 2 }, storageMode { 40, 1 }, fileName { 74, 17 }, newSession { 91, 1 };
}

namespace id
{
inline constexpr Field version { 0, 8 }, mcn { 8, 13 };
}

/** One entry of the PQ descriptor. Track and index are the two-character fields ("00".."99",
    "AA" for a lead-out). */
struct PQEntry
{
    juce::String track, index;
    CDDuration time;
    bool dataSession = false;
    juce::String isrc, upc;
};

/** One stream of the map: the variable fields; everything else is fixed by the stream's kind. */
struct MapEntry
{
    enum class Kind
    {
        cdText,
        pqDescriptor,
        audioImage,
        dataImage
    };

    Kind kind;
    juce::int64 length = 0; ///< bytes for the two text streams, sectors for the images
    juce::int64 start = 0;  ///< only used for the data image
    juce::String fileName;  ///< only used for the images
};

/** The 64 ASCII bytes of a PQ descriptor entry. */
std::string pqEntry (const PQEntry& entry);

/** The 128 ASCII bytes of a map entry. */
std::string mapEntry (const MapEntry& entry);

/** The 128 ASCII bytes of the identifier record. */
std::string identifierRecord (const juce::String& mcn, bool hasDataSession);

/** The text of a field of a record, as stored (not trimmed); empty when the record is too short. */
juce::String fieldText (const char* record, size_t recordBytes, Field field);

/** A field of decimal digits; 0 when it holds anything but digits (so "AA" and "  " read as 0). */
int fieldNumber (const char* record, size_t recordBytes, Field field);

/** The "mm:ss:ff" fields of a PQ entry as a time. */
CDDuration pqTime (const char* entry);

} // namespace vantrell::ddp
