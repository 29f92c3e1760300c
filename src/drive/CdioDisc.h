#pragma once

#include "drive/DiscDrive.h"

namespace vantrell
{

/**
    Reads a disc through libcdio: a drive's device node or a cue sheet with its image. Gives the
    table of contents of the first session (track starts with their pauses, ends, ISRCs, the
    MCN), audio sectors and CD-Text. Index points after index 1 are not in libcdio's table of
    contents; the caller adds them where it knows them.

    One thread at a time.
*/
class CdioDisc final
{
public:
    /** Opens a device node such as /dev/sr0. */
    static std::unique_ptr<CdioDisc> openDevice (const juce::String& path);

    /** Opens a cue sheet; libcdio's bin/cue driver reads the image of the same name ending in .bin. */
    static std::unique_ptr<CdioDisc> openCueSheet (const juce::File& cueSheet);

    ~CdioDisc();

    std::optional<DiscSessionLayout> readFirstSessionLayout();

    /** False unless all numSectors sectors lie on the disc and were read. */
    bool readAudioSectors (int sector, int numSectors, void* destination);

    std::optional<juce::MemoryBlock> readCDText();

    /** The first sector after the disc's last track. */
    int getLeadOut() const;

    /** Sets the read speed in multiples of 176.4 kB/s (1x CD). */
    void setSpeed (int multiple);

private:
    struct Handle;
    explicit CdioDisc (std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> handle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CdioDisc)
};

} // namespace vantrell
