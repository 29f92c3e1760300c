#pragma once

#include "drive/DriveCatalogue.h"
#include "drive/DriveJobView.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

namespace vantrell::test
{

/** Records what a drive job shows, and asks it to stop when the test's condition says so. */
class RecordingView final : public DriveJobView
{
public:
    bool shouldStop() const override { return stopRequested; }

    void showStatus (const juce::String& text) override
    {
        std::lock_guard<std::mutex> lock (mutex);
        statuses.add (text);

        if (stopOnStatus.isNotEmpty() && text == stopOnStatus)
            stopRequested = true;
    }

    void showProgress (double value) override
    {
        if (value > 0.0 && value < 1.0 && stopOnProgressAfterStatus.isNotEmpty()
            && statuses.contains (stopOnProgressAfterStatus))
            stopRequested = true;
    }

    void showBuffer (double) override {}
    void showSpeed (const juce::String&) override {}
    void showTimes (const juce::String&, const juce::String&) override {}

    juce::StringArray statuses;
    juce::String stopOnStatus;              ///< stop as soon as this status is shown
    juce::String stopOnProgressAfterStatus; ///< stop at the first partial progress after this status
    std::atomic<bool> stopRequested { false };

private:
    std::mutex mutex;
};

/** A drive whose answers the test sets; it writes nothing and reads silence of the layout's length. */
class DriveDouble final : public DiscDrive
{
public:
    MediumState medium { true, true, false, true, false, 359999 };
    bool sessionAtOnce = true, trackAtOnce = true, writeSucceeds = true;
    bool ignoresStop = false; ///< a drive that finishes its write whatever it is told
    int sessions = 1;
    std::optional<DiscSessionLayout> layout;
    int failReadAtSector = -1; ///< a read that covers this sector fails
    juce::String errorText = "Device error:\nThe drive said no.";

    /** Called while a write or a read runs; lets a test hold the job. */
    std::function<void()> duringWrite, duringRead;

    MediumState getMediumState() override { return medium; }
    int getMaxWriteSpeed() override { return 7056; }
    juce::Array<int> getWriteSpeeds() override { return { 1764, 3528, 7056 }; }
    int getMaxReadSpeed() override { return 7056; }
    void setReadSpeed (int) override {}
    bool moveTray (TrayMove) override { return true; }
    bool supportsWriteMode (WriteMode mode) override
    {
        return mode == WriteMode::sessionAtOnce ? sessionAtOnce : trackAtOnce;
    }
    bool canWriteCDText() override { return true; }
    bool canReadCDText() override { return false; }

    bool writeAudioSession (const AudioSessionWrite& session, DriveJobObserver& observer) override
    {
        written = session;

        if (duringWrite)
            duringWrite();

        for (int step = 1; step <= 4; ++step)
        {
            if (! observer.shouldContinue() && ! ignoresStop)
                return false;

            observer.driveProgress (step, 4, 0.5, 1764);
        }

        return writeSucceeds;
    }

    int getNextWritableAddress() override { return 20000; }
    bool writeDataSession (const juce::File&, DiscClosing, DriveJobObserver&) override { return true; }
    int getSessionCount() override { return sessions; }
    std::optional<DiscSessionLayout> readFirstSessionLayout() override { return layout; }

    bool readAudioSectors (int sector, int numSectors, void* destination) override
    {
        if (duringRead)
            duringRead();

        if (failReadAtSector >= sector && failReadAtSector < sector + numSectors)
            return false;

        std::memset (destination, 0, (size_t) numSectors * 2352);
        return true;
    }

    std::optional<juce::MemoryBlock> readCDText() override { return {}; }
    juce::String getLastError() override { return errorText; }

    std::optional<AudioSessionWrite> written;
};

/** A catalogue of given drives: each entry's address names a drive the test made. */
class CatalogueDouble final : public DriveCatalogue
{
public:
    bool initialises = true;
    juce::Array<DriveEntry> entries;
    std::function<std::unique_ptr<DiscDrive> (const juce::String&)> open;

    bool initialise() override { return initialises; }
    juce::Array<DriveEntry> listDrives (DrivePurpose) override { return entries; }
    std::unique_ptr<DiscDrive> openDrive (const juce::String& address) override { return open (address); }
};

} // namespace vantrell::test
