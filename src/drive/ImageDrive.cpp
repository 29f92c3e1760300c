/*
 * Emulates a CD drive on a folder of files. A write copies the session's samples into the bin file
 * and records CD-Text, a cue sheet and a small JSON state. Reads go back through libcdio's
 * cue-sheet driver. The state holds the session count, whether the disc is open and the next
 * writable address, and the write and medium checks decide from it what may still be added.
 * Failures leave a message in lastError and return false or an empty result.
 */
#include "drive/ImageDrive.h"

#include "drive/CdioDisc.h"
#include "project/CDDuration.h"

namespace vantrell
{

namespace
{
constexpr int cdCapacitySectors = 80 * cd::framesPerMinute;
constexpr int sessionGapSectors = 11400; // lead-out 6750, next lead-in 4500, pregap 150
constexpr int copyChunkBytes = 26 * 4 * cd::bytesPerFrame;
constexpr int fastestKBps = 8467; // 48x

// Turns an absolute sector count into the cue sheet's mm:ss:ff. For example, framesPerMinute + 2 *
// framesPerSecond + 5 sectors gives "01:02:05". Minutes above 99 simply take more digits.
juce::String cueTime (int sectors)
{
    const auto twoDigits = [] (int value) { return juce::String (value).paddedLeft ('0', 2); };
    return twoDigits (sectors / cd::framesPerMinute) + ":" + twoDigits (sectors / cd::framesPerSecond % 60) + ":"
           + twoDigits (sectors % cd::framesPerSecond);
}

/** "mm:ss:ff" in sectors, or -1. */
int parseCueTime (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, ":", {});

    // Needs exactly three colon-separated fields of one to three plain digits each. "1:2:3"
    // passes, while "01:02" or "01:-2:03" gives -1.
    if (parts.size() != 3)
        return -1;

    for (auto& part : parts)
        if (part.isEmpty() || ! part.containsOnly ("0123456789") || part.length() > 3)
            return -1;

    return parts[0].getIntValue() * cd::framesPerMinute + parts[1].getIntValue() * cd::framesPerSecond
           + parts[2].getIntValue();
}

/** Index points 2 and later of every track, by track number, in sectors after index 1. */
std::map<int, std::vector<int>> parseFurtherIndexes (const juce::File& cueSheet)
{
    std::map<int, std::vector<int>> result;
    juce::StringArray lines;
    lines.addLines (cueSheet.loadFileAsString());
    // index1 is per track: each TRACK line resets it, so a later index counts only after that
    // track's own INDEX 01.
    int track = 0, index1 = -1;

    for (auto& line : lines)
    {
        juce::StringArray words;
        words.addTokens (line.trim(), " \t", "\"");

        if (words[0].equalsIgnoreCase ("TRACK"))
        {
            track = words[1].getIntValue();
            index1 = -1;
        }
        else if (words[0].equalsIgnoreCase ("INDEX") && track > 0)
        {
            const auto number = words[1].getIntValue();
            const auto sector = parseCueTime (words[2]);

            // Keeps only INDEX 02 and above that lie strictly after this track's INDEX 01, stored
            // as offsets from it. An unparsable time (-1) fails these tests, and INDEX lines
            // before any TRACK were already skipped.
            if (number == 1)
                index1 = sector;
            else if (number > 1 && index1 >= 0 && sector > index1)
                result[track].push_back (sector - index1);
        }
    }

    return result;
}
} // namespace

ImageDrive::ImageDrive (const juce::File& folderToUse) : folder (folderToUse) {}

ImageDrive::~ImageDrive() = default;

bool ImageDrive::fail (const juce::String& text)
{
    lastError = "Device error:\n" + text;
    return false;
}

juce::String ImageDrive::getLastError() { return lastError; }

// A missing or unparsable state file yields the defaults: no sessions, closed, and no next
// writable address.
ImageDrive::State ImageDrive::readState() const
{
    State state;
    const auto json = juce::JSON::parse (folder.getChildFile (stateName));
    state.sessions = json.getProperty ("sessions", 0);
    state.open = json.getProperty ("open", false);
    state.nextWritable = json.getProperty ("nextWritableAddress", -1);
    return state;
}

bool ImageDrive::writeState (const State& state)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("sessions", state.sessions);
    object->setProperty ("open", state.open);
    object->setProperty ("nextWritableAddress", state.nextWritable);
    return folder.getChildFile (stateName).replaceWithText (juce::JSON::toString (juce::var (object)));
}

MediumState ImageDrive::getMediumState()
{
    MediumState medium;
    // A plain file at the folder's path means no disc. A folder that does not exist yet counts as
    // a present, blank disc.
    medium.present = ! folder.existsAsFile();
    medium.isCD = medium.present;
    medium.blank =
        medium.present && ! folder.getChildFile (cueSheetName).exists() && ! folder.getChildFile (imageName).exists();
    const auto state = readState();
    medium.appendable = ! medium.blank && state.open && state.nextWritable >= 0;
    // A blank folder offers the whole capacity and a closed disc offers nothing. An open disc
    // offers the capacity past its next writable address, clamped at 0. A stale state file never
    // makes a blank folder appendable.
    medium.freeBlocks = medium.blank        ? cdCapacitySectors
                        : medium.appendable ? juce::jmax (0, cdCapacitySectors - state.nextWritable)
                                            : 0;
    return medium;
}

int ImageDrive::getMaxWriteSpeed() { return fastestKBps; }

juce::Array<int> ImageDrive::getWriteSpeeds() { return { 706, 1764, 4234, fastestKBps }; }

int ImageDrive::getMaxReadSpeed() { return fastestKBps; }

void ImageDrive::setReadSpeed (int) {}

bool ImageDrive::moveTray (TrayMove) { return true; }

bool ImageDrive::supportsWriteMode (WriteMode) { return true; }

bool ImageDrive::canWriteCDText() { return true; }

bool ImageDrive::canReadCDText() { return true; }

// Cue times are absolute within the image, while further indexes are kept relative to INDEX 01 and
// added back here. Example: index1 = framesPerSecond with furtherIndexes {framesPerSecond} writes
// INDEX 01 00:01:00 and INDEX 02 00:02:00.
juce::String ImageDrive::makeCueSheet (const DiscSessionLayout& layout, bool withCDText)
{
    juce::String cue;

    if (layout.mcn.isNotEmpty())
        cue << "CATALOG " << layout.mcn << "\n";

    if (withCDText)
        cue << "CDTEXTFILE \"" << cdTextName << "\"\n";

    cue << "FILE \"" << imageName << "\" BINARY\n";

    for (size_t k = 0; k < layout.tracks.size(); ++k)
    {
        const auto& track = layout.tracks[k];
        cue << "  TRACK " << juce::String ((int) k + 1).paddedLeft ('0', 2) << " AUDIO\n";

        if (track.isrc.isNotEmpty())
            cue << "    ISRC " << track.isrc << "\n";

        if (track.start < track.index1)
            cue << "    INDEX 00 " << cueTime (track.start) << "\n";

        cue << "    INDEX 01 " << cueTime (track.index1) << "\n";

        for (size_t i = 0; i < track.furtherIndexes.size(); ++i)
            cue << "    INDEX " << juce::String ((int) i + 2).paddedLeft ('0', 2) << " "
                << cueTime (track.index1 + track.furtherIndexes[i]) << "\n";
    }

    return cue;
}

bool ImageDrive::copyWithProgress (juce::InputStream& source, juce::int64 numBytes, const juce::File& target,
                                   DriveJobObserver& observer)
{
    juce::FileOutputStream out (target);

    if (out.failedToOpen() || ! out.truncate().wasOk())
        return fail ("Could not create " + target.getFullPathName() + ".");

    juce::HeapBlock<char> buffer ((size_t) copyChunkBytes);

    // Copies in chunks of copyChunkBytes and checks for a stop before each chunk. Progress is
    // reported in bytes, with buffer fill 1.0 and speed 0. A partial target stays behind on
    // failure for the caller to delete.
    for (juce::int64 done = 0; done < numBytes;)
    {
        if (! observer.shouldContinue())
            return fail ("The write was stopped; the image is incomplete.");

        const auto n = (int) juce::jmin ((juce::int64) copyChunkBytes, numBytes - done);

        if (source.read (buffer, n) != n)
            return fail ("The source ended early.");

        if (! out.write (buffer, (size_t) n))
            return fail ("Could not write " + target.getFullPathName() + ".");

        done += n;
        observer.driveProgress ((double) done, (double) numBytes, 1.0, 0);
    }

    out.flush();

    if (out.getStatus().failed())
        return fail ("Could not write " + target.getFullPathName() + ".");

    return true;
}

bool ImageDrive::writeAudioSession (const AudioSessionWrite& session, DriveJobObserver& observer)
{
    disc.reset();

    if (session.layout.tracks.empty())
        return fail ("The session has no tracks.");

    if (! getMediumState().blank)
        return fail ("The disc is not blank.");

    if (! folder.isDirectory() && ! folder.createDirectory())
        return fail ("Could not create the folder " + folder.getFullPathName() + ".");

    const auto image = folder.getChildFile (imageName);
    const auto cdText = folder.getChildFile (cdTextName);
    // The image runs from sector 0 through the last track's end inclusive, so an end of 999 gives
    // 1,000 sectors.
    const auto numBytes = (juce::int64) (session.layout.tracks.back().end + 1) * cd::bytesPerFrame;
    auto source = session.audioFile.createInputStream();

    if (source == nullptr || ! source->setPosition (session.audioDataOffset))
        return fail ("Could not open " + session.audioFile.getFullPathName() + ".");

    // The steps below run in order and stop at the first failure; "|| fail" adds a message but
    // keeps the result false. leaveOpen records next writable end + 1 + sessionGapSectors (end
    // 99,999 gives 111,400), while a closed disc stores -1. The cue sheet is written last.
    const auto withCDText = ! session.cdTextPacks.empty();

    // An interrupted write leaves the drive blank again: nothing that looks like a disc stays.
    const auto written =
        copyWithProgress (*source, numBytes, image, observer)
        && (! withCDText || cdText.replaceWithData (session.cdTextPacks.data(), session.cdTextPacks.size())
            || fail ("Could not write " + cdText.getFullPathName() + "."))
        && writeState ({ 1, session.closing == DiscClosing::leaveOpen,
                         session.closing == DiscClosing::leaveOpen
                             ? session.layout.tracks.back().end + 1 + sessionGapSectors
                             : -1 })
        && (folder.getChildFile (cueSheetName).replaceWithText (makeCueSheet (session.layout, withCDText))
            || fail ("Could not write the cue sheet."));

    // All four names are deleted, whether or not this call made them, so a stale CD-Text or state
    // file goes too.
    if (! written)
        for (auto* name : { imageName, cdTextName, stateName, cueSheetName })
            folder.getChildFile (name).deleteFile();

    return written;
}

int ImageDrive::getNextWritableAddress() { return getMediumState().appendable ? readState().nextWritable : -1; }

bool ImageDrive::writeDataSession (const juce::File& isoImage, DiscClosing closing, DriveJobObserver& observer)
{
    disc.reset();
    auto state = readState();

    if (! getMediumState().appendable)
        return fail ("The disc is closed; no session can be added.");

    if (state.sessions >= 2)
        return fail ("This drive holds two sessions at most.");

    auto source = isoImage.createInputStream();

    if (source == nullptr)
        return fail ("Could not open " + isoImage.getFullPathName() + ".");

    const auto target = folder.getChildFile (dataSessionName);
    const auto numBytes = source->getTotalLength();

    // The partial ISO is removed and the state stays as it was, so the disc remains appendable.
    if (! copyWithProgress (*source, numBytes, target, observer))
    {
        target.deleteFile();
        return false;
    }

    // Rounds up to whole data sectors: dataSectorBytes * 10 + 1 bytes take 11 sectors.
    const auto sectors = (int) ((numBytes + cd::dataSectorBytes - 1) / cd::dataSectorBytes);
    state.sessions = 2;
    state.open = closing == DiscClosing::leaveOpen;
    // Left open, the next address moves past this session plus another gap. Closed, it becomes -1,
    // so the disc stops being appendable.
    state.nextWritable = state.open ? state.nextWritable + sectors + sessionGapSectors : -1;
    return writeState (state) || fail ("Could not write " + folder.getChildFile (stateName).getFullPathName() + ".");
}

CdioDisc* ImageDrive::openDisc()
{
    // The disc stays cached until a write resets it. A failed open leaves it null and is retried
    // on the next call.
    if (disc == nullptr)
        disc = CdioDisc::openCueSheet (folder.getChildFile (cueSheetName));

    if (disc == nullptr)
        fail ("Could not open the cue sheet " + folder.getChildFile (cueSheetName).getFullPathName() + ".");

    return disc.get();
}

int ImageDrive::getSessionCount()
{
    // No cue sheet means a blank disc. A cue sheet without a state file still counts as one
    // session.
    if (! folder.getChildFile (cueSheetName).existsAsFile())
        return 0;

    return juce::jmax (1, readState().sessions);
}

std::optional<DiscSessionLayout> ImageDrive::readFirstSessionLayout()
{
    auto* cdio = openDisc();

    if (cdio == nullptr)
        return {};

    auto layout = cdio->readFirstSessionLayout();

    if (! layout.has_value())
    {
        fail ("Could not read the cue sheet.");
        return {};
    }

    // The libcdio layout lacks INDEX 02 and later, so they are re-read from the cue sheet and
    // matched by track number k + 1. Tracks without any keep what libcdio returned.
    const auto further = parseFurtherIndexes (folder.getChildFile (cueSheetName));

    for (size_t k = 0; k < layout->tracks.size(); ++k)
        if (const auto found = further.find ((int) k + 1); found != further.end())
            layout->tracks[k].furtherIndexes = found->second;

    return layout;
}

bool ImageDrive::readAudioSectors (int sector, int numSectors, void* destination)
{
    auto* cdio = openDisc();

    if (cdio == nullptr)
        return false;

    return cdio->readAudioSectors (sector, numSectors, destination)
           || fail ("Could not read sectors " + juce::String (sector) + " to " + juce::String (sector + numSectors - 1)
                    + " of the image.");
}

std::optional<juce::MemoryBlock> ImageDrive::readCDText()
{
    const auto file = folder.getChildFile (cdTextName);

    if (! file.existsAsFile())
        return {};

    juce::MemoryBlock packs;
    // CD-Text packs are 18 bytes each, so only a length of 18 * n + 4 is taken to carry a header.
    // Other lengths pass through unchanged.
    file.loadFileAsData (packs);

    // A CD-Text file written by other tools may start with the 4-byte header of the drive's answer.
    if (packs.getSize() % 18 == 4)
        packs.removeSection (0, 4);

    return packs;
}

} // namespace vantrell
