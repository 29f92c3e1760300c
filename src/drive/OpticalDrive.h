#pragma once

#include "drive/DiscDrive.h"

namespace vantrell
{

class CdioDisc;

/**
    A real optical drive: libburn writes and tells the medium's state, speeds and tray; libcdio
    reads the table of contents, audio and CD-Text. The two libraries take turns on the device:
    libburn holds it only while a writing role runs, libcdio only while a reading role runs.

    Index points after index 1 and pauses that the drive's table of contents does not report
    are not read back from a real disc (that needs a Q sub-channel scan).

    One thread at a time.
*/
class OpticalDrive final : public DiscDrive
{
public:
    /** path: the device node, e.g. /dev/sr0. */
    explicit OpticalDrive (const juce::String& path);
    ~OpticalDrive() override;

    /** Starts libburn once per process; false when it can't be started. */
    static bool initialiseLibrary();

    /** Device nodes of the drives that can write CDs (forWriting) or read audio CDs. */
    static juce::StringArray findDrives (bool forWriting);

    /** Vendor and model as the drive reports them. */
    static juce::String describe (const juce::String& path);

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

private:
    struct Burner;

    Burner* grab();
    CdioDisc* openReader();
    void takeLibraryError();
    bool fail (const juce::String& text);

    const juce::String path;
    std::unique_ptr<Burner> burner;
    std::unique_ptr<CdioDisc> reader;
    juce::String lastError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpticalDrive)
};

} // namespace vantrell
