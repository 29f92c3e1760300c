#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/**
    Finds, copies and relocates the ISO 9660 volume of an Enhanced CD's data session. Sector
    numbers inside such a volume are absolute disc addresses, so a volume mastered for one
    start address has to be rewritten when its track lands at another.

    Holds only the image's path; every operation opens the file for its own duration, never
    shows a message and never throws. Any single thread may use an object (the DDP job, the
    burner, the reader on the message thread).
*/
class ISOfile final
{
public:
    explicit ISOfile (const juce::File& imageFile);

    /** Byte offset of the first primary volume descriptor (type 1 and "CD001" at a multiple
        of 16), or -1 when there is none. */
    juce::int64 findPrimaryDescriptor() const;

    /** The disc address in bytes (sector x 2048) for which the volume's sector numbers were
        mastered: 0 for an ordinary image, -1 when it cannot be told. It compares where the
        root directory says it is with where it lies in the file. */
    juce::int64 masteredStart() const;

    /** The size the volume that starts at sourceOffset gives itself (its volume space size in
        bytes), or -1 when it can't be read. */
    juce::int64 volumeBytes (juce::int64 sourceOffset) const;

    /** Appends the volume that starts at sourceOffset (its volume space size, or what the
        file holds of it) to destination. False when the source cannot be read or the
        destination cannot be written. */
    bool copyVolumeTo (const juce::File& destination, juce::int64 sourceOffset) const;

    /** Rewrites in place every sector number of the volume from x to (x * 2048 - distance) / 2048:
        the path table locations and root records of the primary and supplementary
        descriptors, every path table record and every directory record. Sizes, names and
        dates stay. Does nothing (and returns false) without a primary descriptor; false too
        when the file cannot be written. */
    bool relocate (juce::int64 distance) const;

    static constexpr int sectorBytes = 2048;

private:
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ISOfile)
};

} // namespace vantrell
