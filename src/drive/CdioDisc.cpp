#include "drive/CdioDisc.h"

#include "project/CDDuration.h"

extern "C"
{
#include <cdio/cdio.h>
#include <cdio/logging.h>
}

namespace vantrell
{

namespace
{
/** The lead-out of the first session (6750 sectors), the next session's lead-in (4500) and its
    first track's pregap (150): how far a second session's first track lies behind the first
    session's last sector. */
constexpr int sessionGapSectors = 11400;

/** libcdio's own handler ends the process on an error, such as a malformed cue sheet; here its
    messages are dropped, and the failing call's result tells what went wrong. */
void ignoreLibraryMessages (cdio_log_level_t, const char*) {}

void quietenLibrary()
{
    static const auto previous = cdio_log_set_handler (ignoreLibraryMessages);
    juce::ignoreUnused (previous);
}

/** An MCN or ISRC as the library gives it: codes are printable ASCII, and a cue sheet may hold
    anything, which is dropped here (it would not even be valid UTF-8). */
juce::String takeLibraryCode (char* text)
{
    juce::String code;

    for (auto* c = text; c != nullptr && *c != 0; ++c)
        if (*c >= 0x20 && *c <= 0x7e)
            code += (juce::juce_wchar) *c;

    cdio_free (text);
    return code.trim();
}
} // namespace

struct CdioDisc::Handle
{
    explicit Handle (CdIo_t* cdioToOwn) : cdio (cdioToOwn) {}
    ~Handle() { cdio_destroy (cdio); }

    CdIo_t* cdio;

    JUCE_DECLARE_NON_COPYABLE (Handle)
};

std::unique_ptr<CdioDisc> CdioDisc::openDevice (const juce::String& path)
{
    quietenLibrary();

    if (auto* cdio = cdio_open (path.toRawUTF8(), DRIVER_DEVICE))
        return std::unique_ptr<CdioDisc> (new CdioDisc (std::make_unique<Handle> (cdio)));

    return {};
}

std::unique_ptr<CdioDisc> CdioDisc::openCueSheet (const juce::File& cueSheet)
{
    quietenLibrary();

    // libcdio's driver crashes later when the image is missing.
    if (! cueSheet.withFileExtension ("bin").existsAsFile())
        return {};

    if (auto* cdio = cdio_open_cue (cueSheet.getFullPathName().toRawUTF8()))
        return std::unique_ptr<CdioDisc> (new CdioDisc (std::make_unique<Handle> (cdio)));

    return {};
}

CdioDisc::CdioDisc (std::unique_ptr<Handle> handleToUse) : handle (std::move (handleToUse)) {}

CdioDisc::~CdioDisc() = default;

int CdioDisc::getLeadOut() const { return (int) cdio_get_track_lsn (handle->cdio, CDIO_CDROM_LEADOUT_TRACK); }

std::optional<DiscSessionLayout> CdioDisc::readFirstSessionLayout()
{
    auto* cdio = handle->cdio;
    const auto first = (int) cdio_get_first_track_num (cdio);
    const auto count = (int) cdio_get_num_tracks (cdio);
    const auto leadOut = getLeadOut();

    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || leadOut == CDIO_INVALID_LSN)
        return {};

    DiscSessionLayout layout;
    layout.mcn = takeLibraryCode (cdio_get_mcn (cdio));

    for (int t = first; t < first + count; ++t)
    {
        if (cdio_get_track_format (cdio, (track_t) t) != TRACK_FORMAT_AUDIO)
            break;

        DiscTrackLayout track;
        track.index1 = (int) cdio_get_track_lsn (cdio, (track_t) t);

        if (track.index1 == CDIO_INVALID_LSN)
            return {};

        const auto pregap = (int) cdio_get_track_pregap_lsn (cdio, (track_t) t);
        track.start = pregap != CDIO_INVALID_LSN && pregap < track.index1 ? pregap : track.index1;
        track.isrc = takeLibraryCode (cdio_get_track_isrc (cdio, (track_t) t));

        if (! layout.tracks.empty())
            layout.tracks.back().end = track.start - 1;

        layout.tracks.push_back (track);
    }

    if (layout.tracks.empty())
        return layout;

    // A data track after the audio tracks lies in the next session, behind the audio session's
    // lead-out and the data session's lead-in.
    const auto lastAudio = first + (int) layout.tracks.size() - 1;
    const auto followedByData = lastAudio < first + count - 1;
    layout.tracks.back().end = followedByData
                                   ? (int) cdio_get_track_lsn (cdio, (track_t) (lastAudio + 1)) - sessionGapSectors - 1
                                   : leadOut - 1;
    return layout;
}

bool CdioDisc::readAudioSectors (int sector, int numSectors, void* destination)
{
    // Images answer reads past their end with success and an untouched buffer.
    if (sector < 0 || numSectors <= 0 || sector + numSectors > getLeadOut())
        return false;

    return cdio_read_audio_sectors (handle->cdio, destination, (lsn_t) sector, (uint32_t) numSectors)
           == DRIVER_OP_SUCCESS;
}

std::optional<juce::MemoryBlock> CdioDisc::readCDText()
{
    // The drive's answer: a 4-byte header (the length of what follows, two reserved bytes), then
    // the packs. libcdio's own parser of them is not used: it moves the titles of a disc without
    // a disc title one track up.
    auto* raw = cdio_get_cdtext_raw (handle->cdio);

    if (raw == nullptr)
        return {};

    const auto length = (size_t) ((raw[0] << 8) | raw[1]);
    std::optional<juce::MemoryBlock> packs;

    if (length > 2)
        packs = juce::MemoryBlock (raw + 4, (length - 2) / 18 * 18);

    cdio_free (raw);
    return packs;
}

void CdioDisc::setSpeed (int multiple) { cdio_set_speed (handle->cdio, multiple); }

} // namespace vantrell
