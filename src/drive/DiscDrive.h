#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrell
{

/** Disc addresses here are sectors counted from the end of the 150-sector pause before track 1
    (logical block addresses); "end" is the last sector that belongs to a track. */
struct DiscTrackLayout
{
    int start = 0;                   ///< index 0 when the track has a pause, else its index 1
    int index1 = 0;                  ///< where the track's audio starts
    int end = 0;                     ///< last sector of the track
    std::vector<int> furtherIndexes; ///< index 2, 3, ...: sectors after index1
    juce::String isrc;
};

/** One audio session: what a disc-at-once write is told, and what reading the TOC gives back. */
struct DiscSessionLayout
{
    juce::String mcn;
    std::vector<DiscTrackLayout> tracks;
};

/** What is in the drive. */
struct MediumState
{
    bool present = false;
    bool isCD = false;
    bool isDVD = false;
    bool blank = false;
    bool appendable = false; ///< a disc with a session that was left open for another
    int freeBlocks = 0;
};

/** How a drive writes a session. */
enum class WriteMode
{
    sessionAtOnce,
    trackAtOnce
};

enum class TrayMove
{
    open,
    close
};

/** Whether a written session leaves room for another one. */
enum class DiscClosing
{
    closeDisc,
    leaveOpen
};

/** One disc-at-once audio session to write. */
struct AudioSessionWrite
{
    DiscSessionLayout layout;
    juce::File audioFile;             ///< 16-bit little-endian stereo samples, the whole session from sector 0
    juce::int64 audioDataOffset = 0;  ///< where the samples start in audioFile (after a WAV header)
    std::vector<uint8_t> cdTextPacks; ///< 18-byte packs of the lead-in, or empty for none
    DiscClosing closing = DiscClosing::closeDisc;
    int speedKBps = 0; ///< 0 = the drive's fastest
};

/** Called on the job's thread while a drive writes or reads. */
class DriveJobObserver
{
public:
    virtual ~DriveJobObserver() = default;

    /** False ends the drive's job as soon as it can stop. */
    virtual bool shouldContinue() = 0;

    /** done / total of the job; bufferFill 0..1; currentSpeedKBps 0 when unknown. */
    virtual void driveProgress (double done, double total, double bufferFill, int currentSpeedKBps) = 0;
};

/**
    One optical drive, by the roles the burner and the copy dialog use. Backends: real drives
    (libburn writes, libcdio reads) and the disc-image drive, a folder with a cue sheet.

    A drive object is used by one thread at a time: the dialog's message thread while idle, its
    worker thread during a job.
*/
class DiscDrive
{
public:
    virtual ~DiscDrive() = default;

    virtual MediumState getMediumState() = 0;

    /** Speeds in kB/s; the list runs from slowest to fastest. */
    virtual int getMaxWriteSpeed() = 0;
    virtual juce::Array<int> getWriteSpeeds() = 0;
    virtual int getMaxReadSpeed() = 0;
    virtual void setReadSpeed (int kBps) = 0;

    virtual bool moveTray (TrayMove move) = 0;

    virtual bool supportsWriteMode (WriteMode mode) = 0;
    virtual bool canWriteCDText() = 0;
    virtual bool canReadCDText() = 0;

    /** Writes the session disc-at-once; false after a failure or a stop (see getLastError). */
    virtual bool writeAudioSession (const AudioSessionWrite& session, DriveJobObserver& observer) = 0;

    /** Where a session appended now would start; -1 when the disc takes none. */
    virtual int getNextWritableAddress() = 0;

    /** Appends a data session (2048-byte sectors) track-at-once at the next writable address. */
    virtual bool writeDataSession (const juce::File& isoImage, DiscClosing closing, DriveJobObserver& observer) = 0;

    /** Number of sessions on the disc; -1 when it can't be read. */
    virtual int getSessionCount() = 0;

    /** The first session's tracks with their index points, ISRCs and the MCN; nothing when it
        can't be read. A session without audio tracks has no tracks. */
    virtual std::optional<DiscSessionLayout> readFirstSessionLayout() = 0;

    /** Reads numSectors audio sectors (2352 bytes each, 16-bit little-endian stereo) starting at
        sector; false unless every byte was read. */
    virtual bool readAudioSectors (int sector, int numSectors, void* destination) = 0;

    /** The disc's CD-Text packs (18 bytes each, no header), or nothing when it has none. */
    virtual std::optional<juce::MemoryBlock> readCDText() = 0;

    /** Why the last operation failed, prefixed "System error:\n" or "Device error:\n"; empty
        when the drive has nothing to say. */
    virtual juce::String getLastError() = 0;
};

} // namespace vantrell
