#pragma once

#include "drive/DiscDrive.h"

namespace vantrell
{

class CdioDisc;

/**
    The disc-image drive: a folder that holds one "disc" as files that media players and libcdio
    read. An empty folder is a blank disc. Writing the audio session makes "disc.bin" (the
    samples, 16-bit little-endian stereo from sector 0), "disc.cue" (CATALOG, CDTEXTFILE, ISRC,
    INDEX 00, 01, 02...), "disc.cdt" (the CD-Text packs, no header) and "disc.state" (sessions,
    whether the disc is open and its next writable address); an appended data session goes to
    "session2.iso", its sectors numbered for the address it was written at.

    Reading opens the cue sheet with libcdio's bin/cue driver and takes INDEX 02 and later from
    the cue sheet itself, as that driver drops them; so an image of a master with its own cue
    sheet (named disc.cue beside disc.bin) copies like a CD.

    One thread at a time.
*/
class ImageDrive final : public DiscDrive
{
public:
    explicit ImageDrive (const juce::File& folder);
    ~ImageDrive() override;

    static constexpr const char* cueSheetName = "disc.cue";
    static constexpr const char* imageName = "disc.bin";
    static constexpr const char* cdTextName = "disc.cdt";
    static constexpr const char* stateName = "disc.state";
    static constexpr const char* dataSessionName = "session2.iso";

    MediumState getMediumState() override;
    int getMaxWriteSpeed() override;
    juce::Array<int> getWriteSpeeds() override;
    int getMaxReadSpeed() override;
    void setReadSpeed (int kBps) override;
    bool moveTray (TrayMove move) override;
    bool supportsWriteMode (WriteMode mode) override;
    bool canWriteCDText() override;
    bool canReadCDText() override;
    bool writeAudioSession (const AudioSessionWrite& session, DriveJobObserver& observer) override;
    int getNextWritableAddress() override;
    bool writeDataSession (const juce::File& isoImage, DiscClosing closing, DriveJobObserver& observer) override;
    int getSessionCount() override;
    std::optional<DiscSessionLayout> readFirstSessionLayout() override;
    bool readAudioSectors (int sector, int numSectors, void* destination) override;
    std::optional<juce::MemoryBlock> readCDText() override;
    juce::String getLastError() override;

    /** The cue sheet of a session layout, its samples in imageName and its CD-Text in
        cdTextName when withCDText is set. */
    static juce::String makeCueSheet (const DiscSessionLayout& layout, bool withCDText);

private:
    struct State
    {
        int sessions = 0;
        bool open = false;
        int nextWritable = -1;
    };

    State readState() const;
    bool writeState (const State& state);
    bool fail (const juce::String& text);
    bool copyWithProgress (juce::InputStream& source, juce::int64 numBytes, const juce::File& target,
                           DriveJobObserver& observer);
    CdioDisc* openDisc();

    const juce::File folder;
    std::unique_ptr<CdioDisc> disc;
    juce::String lastError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageDrive)
};

} // namespace vantrell
