/*
 * Drives a real optical drive through two libraries. libburn handles medium state, speeds, the
 * tray and writing; libcdio finds and names devices and reads audio, the table of contents and
 * CD-Text. grab drops the libcdio reader before taking the libburn handle, and openReader releases
 * that handle first, so each caches its own until the other is needed. Writes build a one-session
 * libburn disc, run it on libburn's thread while feeding progress to the observer, and turn
 * libburn's queued messages into lastError.
 */
#include "drive/OpticalDrive.h"

#include "drive/CdioDisc.h"
#include "project/CDDuration.h"

#include <cstring>

extern "C"
{
#include <cdio/cdio.h>
}

// The library's header puts its C declarations into this namespace when compiled as C++.
#include <libburn/libburn.h>

using namespace burn;

namespace vantrell
{

namespace
{
constexpr int fifoChunks = 1024; // 2.4 MB between the file and the drive
// kB/s per speed step handed to libcdio's setSpeed; setReadSpeed turns 1764 kB/s into 10.
constexpr double cdSpeedUnit = 176.4;

bool isCDProfile (int profile) { return profile >= 0x08 && profile <= 0x0a; }

bool isDVDProfile (int profile) { return profile >= 0x10 && profile <= 0x2f; }

/** Every libburn object made for one write, freed together once the write has ended. */
struct WriteObjects
{
    // Created on the stack, so each early return from a write frees whatever was built so far;
    // null members are skipped.
    ~WriteObjects()
    {
        for (auto* source : sources)
            burn_source_free (source);

        for (auto* track : tracks)
            burn_track_free (track);

        if (session != nullptr)
            burn_session_free (session);

        if (disc != nullptr)
            burn_disc_free (disc);

        if (options != nullptr)
            burn_write_opts_free (options);
    }

    std::vector<burn_source*> sources;
    std::vector<burn_track*> tracks;
    burn_session* session = nullptr;
    burn_disc* disc = nullptr;
    burn_write_opts* options = nullptr;
};
} // namespace

struct OpticalDrive::Burner
{
    // Releasing with eject set is how moveTray opens the tray; info is freed only after the drive
    // is released.
    ~Burner()
    {
        // A grab that failed leaves nothing to let go of.
        if (drive != nullptr)
            burn_drive_release (drive, eject ? 1 : 0);

        if (info != nullptr)
            burn_drive_info_free (info);
    }

    burn_drive_info* info = nullptr;
    burn_drive* drive = nullptr;
    bool eject = false;
};

bool OpticalDrive::initialiseLibrary()
{
    // A function-local static, so libburn starts once per process and a failed start is remembered
    // rather than retried.
    static const bool started = [] {
        if (burn_initialize() != 1)
            return false;

        // The product tells its own messages: libburn's are queued for getLastError, never printed.
        burn_msgs_set_severities (const_cast<char*> ("SORRY"), const_cast<char*> ("NEVER"),
                                  const_cast<char*> ("vantrell: "));
        return true;
    }();

    return started;
}

juce::StringArray OpticalDrive::findDrives (bool forWriting)
{
    juce::StringArray found;
    auto** devices = cdio_get_devices (DRIVER_DEVICE);

    for (auto** device = devices; device != nullptr && *device != nullptr; ++device)
    {
        cdio_drive_read_cap_t readCaps = 0;
        cdio_drive_write_cap_t writeCaps = 0;
        cdio_drive_misc_cap_t miscCaps = 0;
        cdio_get_drive_cap_dev (*device, &readCaps, &writeCaps, &miscCaps);

        // Writers need the CD-R write capability and readers CD-DA reading. A null device list
        // gives an empty result.
        if (forWriting ? (writeCaps & CDIO_DRIVE_CAP_WRITE_CD_R) != 0 : (readCaps & CDIO_DRIVE_CAP_READ_CD_DA) != 0)
            found.add (*device);
    }

    if (devices != nullptr)
        cdio_free_device_list (devices);

    return found;
}

juce::String OpticalDrive::describe (const juce::String& path)
{
    juce::String name;

    // Names the drive by vendor and model. When the device can't be opened or both are blank, the
    // path itself is the name.
    if (auto* cdio = cdio_open (path.toRawUTF8(), DRIVER_DEVICE))
    {
        cdio_hwinfo_t info {};

        if (cdio_get_hwinfo (cdio, &info))
            name = juce::String (info.psz_vendor).trim() + " " + juce::String (info.psz_model).trim();

        cdio_destroy (cdio);
    }

    return name.trim().isNotEmpty() ? name.trim() : path;
}

OpticalDrive::OpticalDrive (const juce::String& pathToUse) : path (pathToUse) {}

OpticalDrive::~OpticalDrive() = default;

bool OpticalDrive::fail (const juce::String& text)
{
    lastError = "Device error:\n" + text;
    return false;
}

juce::String OpticalDrive::getLastError() { return lastError; }

void OpticalDrive::takeLibraryError()
{
    // A message that carries an OS error number is reported as that system error instead of
    // libburn's text.
    int code = 0, osErrno = 0;
    char text[4096] = {}, severity[80] = {};
    juce::String message;

    // The queue holds every message since the last call; the last serious one tells the reason.
    while (burn_msgs_obtain (const_cast<char*> ("SORRY"), &code, text, &osErrno, severity) > 0)
        message = osErrno != 0 ? "System error:\n" + juce::String (std::strerror (osErrno))
                               : "Device error:\n" + juce::String (text);

    // An empty queue leaves lastError untouched. grab clears it first so it can tell that case
    // apart and fall back to its own message.
    if (message.isNotEmpty())
        lastError = message;
}

OpticalDrive::Burner* OpticalDrive::grab()
{
    // The libcdio reader is dropped first so only one library holds the device; an existing grab
    // is reused.
    reader.reset();

    if (burner != nullptr)
        return burner.get();

    if (! initialiseLibrary())
    {
        fail ("The CD writing library could not be started.");
        return nullptr;
    }

    auto newBurner = std::make_unique<Burner>();
    char address[BURN_DRIVE_ADR_LEN] = {};

    // The device path is converted to libburn's address form before the scan. The final 0 grabs
    // without loading the medium.
    if (burn_drive_convert_fs_adr (const_cast<char*> (path.toRawUTF8()), address) <= 0
        || burn_drive_scan_and_grab (&newBurner->info, address, 0) != 1)
    {
        // Cleared so a message left by an earlier call isn't reported as this failure's reason.
        lastError = {};
        takeLibraryError();

        if (lastError.isEmpty())
            fail ("Could not open the drive " + path + ".");

        return nullptr;
    }

    newBurner->drive = newBurner->info[0].drive;
    burner = std::move (newBurner);
    return burner.get();
}

CdioDisc* OpticalDrive::openReader()
{
    // Releases the libburn grab before libcdio opens the same device. A failed open is retried on
    // the next call.
    burner.reset();

    if (reader == nullptr)
        reader = CdioDisc::openDevice (path);

    if (reader == nullptr)
        fail ("Could not open " + path + " for reading.");

    return reader.get();
}

MediumState OpticalDrive::getMediumState()
{
    MediumState medium;
    auto* b = grab();

    if (b == nullptr)
        return medium;

    const auto status = burn_disc_get_status (b->drive);
    // Empty and unready both count as no disc. Every other status, including full or unsuitable
    // media, counts as present.
    medium.present = status != BURN_DISC_EMPTY && status != BURN_DISC_UNREADY;

    int profile = 0;
    char profileName[80] = {};
    burn_disc_get_profile (b->drive, &profile, profileName);
    medium.isCD = medium.present && isCDProfile (profile);
    medium.isDVD = medium.present && isDVDProfile (profile);
    medium.blank = status == BURN_DISC_BLANK;
    medium.appendable = status == BURN_DISC_APPENDABLE;

    // Free blocks are given only for blank or appendable media: available bytes divided by
    // dataSectorBytes, rounded down.
    if (medium.blank || medium.appendable)
        medium.freeBlocks = (int) (burn_disc_available_space (b->drive, nullptr) / cd::dataSectorBytes);

    return medium;
}

int OpticalDrive::getMaxWriteSpeed()
{
    auto* b = grab();
    // Returns 0 when the drive can't be grabbed, as getMaxReadSpeed does too.
    return b != nullptr ? burn_drive_get_write_speed (b->drive) : 0;
}

juce::Array<int> OpticalDrive::getWriteSpeeds()
{
    juce::Array<int> speeds;
    auto* b = grab();
    burn_speed_descriptor* list = nullptr;

    // Distinct positive write speeds from the drive's list, sorted ascending. The result is empty
    // when the list can't be obtained.
    if (b != nullptr && burn_drive_get_speedlist (b->drive, &list) == 1)
    {
        for (auto* entry = list; entry != nullptr; entry = entry->next)
            if (entry->write_speed > 0)
                speeds.addIfNotAlreadyThere (entry->write_speed);

        burn_drive_free_speedlist (&list);
    }

    speeds.sort();
    return speeds;
}

int OpticalDrive::getMaxReadSpeed()
{
    auto* b = grab();
    return b != nullptr ? burn_drive_get_read_speed (b->drive) : 0;
}

void OpticalDrive::setReadSpeed (int kBps)
{
    // Converts kB/s to a whole speed step of at least 1: 1764 gives 10, and 50 would round to 0
    // and becomes 1.
    if (auto* cdio = openReader())
        cdio->setSpeed (juce::jmax (1, juce::roundToInt (kBps / cdSpeedUnit)));
}

bool OpticalDrive::moveTray (TrayMove move)
{
    // libburn opens the tray by letting the drive go, and closes it by taking the drive again.
    if (move == TrayMove::open)
    {
        if (grab() == nullptr)
            return false;

        // eject is set before the reset so that ~Burner releases the drive with eject.
        burner->eject = true;
        burner.reset();
        return true;
    }

    // Both handles are dropped first. The new grab passes 1 as the load flag and stays cached as
    // the burner.
    reader.reset();
    burner.reset();
    auto newBurner = std::make_unique<Burner>();
    char address[BURN_DRIVE_ADR_LEN] = {};

    if (! initialiseLibrary() || burn_drive_convert_fs_adr (const_cast<char*> (path.toRawUTF8()), address) <= 0
        || burn_drive_scan_and_grab (&newBurner->info, address, 1) != 1)
    {
        takeLibraryError();
        return false;
    }

    newBurner->drive = newBurner->info[0].drive;
    burner = std::move (newBurner);
    return true;
}

bool OpticalDrive::supportsWriteMode (WriteMode mode)
{
    auto* b = grab();

    if (b == nullptr)
        return false;

    burn_multi_caps* caps = nullptr;
    const auto wanted = mode == WriteMode::sessionAtOnce ? BURN_WRITE_SAO : BURN_WRITE_TAO;
    // Asks libburn for the current medium's multi-session capabilities in that mode. A positive
    // answer counts as supported, and the caps are freed either way.
    const auto possible = burn_disc_get_multi_caps (b->drive, wanted, &caps, 0) > 0;

    if (caps != nullptr)
        burn_disc_free_multi_caps (&caps);

    return possible;
}

// writeAudioSession writes CD-Text with its session-at-once writes, so this follows that mode's
// support.
bool OpticalDrive::canWriteCDText() { return supportsWriteMode (WriteMode::sessionAtOnce); }

bool OpticalDrive::canReadCDText() { return true; }

namespace
{
/** Runs a prepared write to its end; the observer may cancel it. */
bool runWrite (burn_drive* drive, burn_write_opts* options, burn_disc* disc, DriveJobObserver& observer, int speedKBps)
{
    char reasons[BURN_REASONS_LEN] = {};

    // A write that libburn rejects in its precheck is never started. The reasons text is not kept;
    // callers read libburn's queue instead.
    if (burn_precheck_write (options, disc, reasons, 0) <= 0)
        return false;

    burn_disc_write (options, disc);
    burn_progress progress {};
    auto cancelled = false;

    // The write runs on libburn's own thread; it has begun once the drive left the idle state.
    while (burn_drive_get_status (drive, nullptr) == BURN_DRIVE_SPAWNING)
        juce::Thread::sleep (50);

    while (burn_drive_get_status (drive, &progress) != BURN_DRIVE_IDLE)
    {
        if (! cancelled && ! observer.shouldContinue())
        {
            // Cancel is sent only once, and polling continues until libburn goes idle. A cancelled
            // write counts as failed even if the drive reports success.
            burn_drive_cancel (drive);
            cancelled = true;
        }

        // Buffer fill is the used share: a capacity of 4 MB with 1 MB available gives 0.75. An
        // unknown capacity shows 0.
        const auto fill = progress.buffer_capacity > 0
                              ? 1.0 - (double) progress.buffer_available / (double) progress.buffer_capacity
                              : 0.0;
        observer.driveProgress ((double) progress.sector, (double) progress.sectors, juce::jmax (0.0, fill), speedKBps);
        juce::Thread::sleep (100);
    }

    return burn_drive_wrote_well (drive) == 1 && ! cancelled;
}
} // namespace

bool OpticalDrive::writeAudioSession (const AudioSessionWrite& session, DriveJobObserver& observer)
{
    auto* b = grab();

    if (b == nullptr)
        return false;

    WriteObjects objects;
    // The audio file feeds one fifo of fifoChunks chunks of bytesPerFrame bytes. Each track reads
    // its own window through an offset source chained to the previous window.
    auto* file = burn_file_source_new (session.audioFile.getFullPathName().toRawUTF8(), nullptr);

    if (file == nullptr)
        return fail ("Could not open " + session.audioFile.getFullPathName() + ".");

    objects.sources.push_back (file);
    auto* fifo = burn_fifo_source_new (file, cd::bytesPerFrame, fifoChunks, 1);
    objects.sources.push_back (fifo);
    objects.disc = burn_disc_create();
    objects.session = burn_session_create();
    burn_disc_add_session (objects.disc, objects.session, BURN_POS_END);
    burn_source* previous = nullptr;

    for (auto& layoutTrack : session.layout.tracks)
    {
        auto* track = burn_track_create();
        objects.tracks.push_back (track);
        burn_track_define_data (track, 0, 0, 0, BURN_AUDIO);

        // One continuous stream, each track a window onto it, so no sample is lost between tracks.
        const auto startByte = (off_t) session.audioDataOffset + (off_t) layoutTrack.start * (off_t) cd::bytesPerFrame;
        // Track bytes run from start through end inclusive: start 0 and end 999 make 1,000 frames,
        // placed after audioDataOffset.
        const auto size = (off_t) (layoutTrack.end - layoutTrack.start + 1) * (off_t) cd::bytesPerFrame;
        auto* window = burn_offst_source_new (fifo, previous, startByte, size, 0);
        objects.sources.push_back (window);
        previous = window;
        burn_track_set_source (track, window);

        // libburn index positions count from the track start. So INDEX 01 sits at the pregap
        // length, INDEX 00 sits at 0 only when there is a pregap, and further indexes add to INDEX
        // 01.
        const auto index1 = layoutTrack.index1 - layoutTrack.start;

        if (index1 > 0)
            burn_track_set_index (track, 0, 0, 0);

        burn_track_set_index (track, 1, index1, 0);

        for (size_t i = 0; i < layoutTrack.furtherIndexes.size(); ++i)
            burn_track_set_index (track, (int) i + 2, index1 + layoutTrack.furtherIndexes[i], 0);

        // ISRC is set only at exactly 12 characters and the catalogue number only at exactly 13;
        // other lengths are left off the disc.
        if (layoutTrack.isrc.length() == 12)
            burn_track_set_isrc_string (track, const_cast<char*> (layoutTrack.isrc.toRawUTF8()), 0);

        burn_session_add_track (objects.session, track, BURN_POS_END);
    }

    objects.options = burn_write_opts_new (b->drive);
    burn_write_opts_set_write_type (objects.options, BURN_WRITE_SAO, BURN_BLOCK_SAO);
    burn_write_opts_set_multi (objects.options, session.closing == DiscClosing::leaveOpen ? 1 : 0);

    if (session.layout.mcn.length() == 13)
    {
        burn_write_opts_set_mediacatalog (objects.options, (unsigned char*) session.layout.mcn.toRawUTF8());
        burn_write_opts_set_has_mediacatalog (objects.options, 1);
    }

    auto packs = session.cdTextPacks;

    // Packs are passed as 18-byte units, so the count is the byte size divided by 18.
    if (! packs.empty()
        && burn_write_opts_set_leadin_text (objects.options, packs.data(), (int) packs.size() / 18, 0) <= 0)
    {
        takeLibraryError();
        return false;
    }

    burn_drive_set_speed (b->drive, 0, session.speedKBps);

    if (! runWrite (b->drive, objects.options, objects.disc, observer, session.speedKBps))
    {
        takeLibraryError();
        // The generic message is used only when libburn queued none for this failure.
        return lastError.isNotEmpty() ? false : fail ("The write did not end well.");
    }

    return true;
}

int OpticalDrive::getNextWritableAddress()
{
    auto* b = grab();

    if (b == nullptr)
        return -1;

    // Re-assessed so the address reflects sessions written since the grab. The TAO mode-1 options
    // match how writeDataSession writes.
    burn_drive_re_assess (b->drive, 0);
    auto* options = burn_write_opts_new (b->drive);
    burn_write_opts_set_write_type (options, BURN_WRITE_TAO, BURN_BLOCK_MODE1);
    int lba = 0, nwa = -1;
    const auto known = burn_disc_track_lba_nwa (b->drive, options, 0, &lba, &nwa) > 0;
    burn_write_opts_free (options);
    return known ? nwa : -1;
}

bool OpticalDrive::writeDataSession (const juce::File& isoImage, DiscClosing closing, DriveJobObserver& observer)
{
    auto* b = grab();

    if (b == nullptr)
        return false;

    burn_drive_re_assess (b->drive, 0);
    WriteObjects objects;
    auto* file = burn_file_source_new (isoImage.getFullPathName().toRawUTF8(), nullptr);

    if (file == nullptr)
        return fail ("Could not open " + isoImage.getFullPathName() + ".");

    objects.sources.push_back (file);
    objects.disc = burn_disc_create();
    objects.session = burn_session_create();
    burn_disc_add_session (objects.disc, objects.session, BURN_POS_END);
    auto* track = burn_track_create();
    objects.tracks.push_back (track);
    // One mode-1 data track straight from the ISO, written track-at-once without a fifo; progress
    // reports show speed 0.
    burn_track_define_data (track, 0, 0, 0, BURN_MODE1);
    burn_track_set_source (track, file);
    burn_session_add_track (objects.session, track, BURN_POS_END);

    objects.options = burn_write_opts_new (b->drive);
    burn_write_opts_set_write_type (objects.options, BURN_WRITE_TAO, BURN_BLOCK_MODE1);
    burn_write_opts_set_multi (objects.options, closing == DiscClosing::leaveOpen ? 1 : 0);

    if (! runWrite (b->drive, objects.options, objects.disc, observer, 0))
    {
        takeLibraryError();
        return lastError.isNotEmpty() ? false : fail ("The write did not end well.");
    }

    return true;
}

int OpticalDrive::getSessionCount()
{
    auto* b = grab();

    if (b == nullptr)
        return -1;

    // -1 means unknown and 0 a blank disc. Otherwise the count comes from libburn's disc object,
    // which is freed here.
    if (burn_disc_get_status (b->drive) == BURN_DISC_BLANK)
        return 0;

    auto* disc = burn_drive_get_disc (b->drive);

    if (disc == nullptr)
        return -1;

    int count = 0;
    burn_disc_get_sessions (disc, &count);
    burn_disc_free (disc);
    return count;
}

std::optional<DiscSessionLayout> OpticalDrive::readFirstSessionLayout()
{
    if (auto* cdio = openReader())
        if (auto layout = cdio->readFirstSessionLayout())
            return layout;

    fail ("Could not read the table of contents.");
    return {};
}

bool OpticalDrive::readAudioSectors (int sector, int numSectors, void* destination)
{
    auto* cdio = openReader();

    return cdio != nullptr
           && (cdio->readAudioSectors (sector, numSectors, destination)
               || fail ("Could not read sectors " + juce::String (sector) + " to "
                        + juce::String (sector + numSectors - 1) + "."));
}

std::optional<juce::MemoryBlock> OpticalDrive::readCDText()
{
    if (auto* cdio = openReader())
        return cdio->readCDText();

    return {};
}

} // namespace vantrell
