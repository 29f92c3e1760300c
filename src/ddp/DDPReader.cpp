/*
 * Reads a DDP fileset folder back into a CDItem. It checks the identifier record, parses the map
 * into image streams plus the PQ and CD-Text file names, and locates every named file. It then
 * walks the PQ descriptor backwards from each lead-out entry to build the audio rows and, for an
 * Enhanced CD, the data rows and session gaps. Run holds all the state of one read, and read()
 * fixes the order of the steps. Every error goes through fail(), which shows the message and
 * returns false, so the read stops at the first error while warnings let it continue.
 */
#include "ddp/DDPReader.h"

#include "ddp/CDTextFile.h"
#include "ddp/DDPRecords.h"
#include "ddp/ISOfile.h"

namespace vantrell
{

namespace
{
// One image stream of the map, with its position and size in sectors. When the map leaves the
// start field blank, start is the running total of the earlier images' lengths.
struct ImageStream
{
    juce::String name;      ///< as the map names it
    juce::File file;        ///< as found in the folder
    juce::int64 start = 0;  ///< sectors
    juce::int64 length = 0; ///< sectors
};

// Returns false when the block is shorter than the prefix, so an empty or truncated file never
// matches.
bool startsWith (const juce::MemoryBlock& block, const char* prefix)
{
    const auto length = std::strlen (prefix);
    return block.getSize() >= length && std::memcmp (block.getData(), prefix, length) == 0;
}

// Sector size used only to check an image file's size against the map's sector count. Only CD mode
// "10" with storage mode 0 to 3 gives a smaller sector; every other combination, audio included,
// gives 2352. For example, mode "10" with storage "0" gives 2048, so a 204800-byte file counts as
// 100 sectors.
int sectorBytes (const juce::String& cdMode, const juce::String& storageMode)
{
    if (cdMode == "10")
    {
        if (storageMode == "0")
            return 2048;
        if (storageMode == "1")
            return 2332;
        if (storageMode == "2")
            return 2336;
        if (storageMode == "3")
            return 2340;
    }

    return 2352;
}
} // namespace

/** One reading of one fileset; every message of the reader comes from here. */
class DDPReader::Run final
{
public:
    // Holds the owner's project and UI by reference, so a Run must not outlive the DDPReader that
    // made it.
    Run (DDPReader& ownerToUse, const juce::File& folderToRead)
        : project (ownerToUse.project), ui (ownerToUse.ui), cipher (ownerToUse.ddpCipher), folder (folderToRead)
    {
    }

    bool read()
    {
        const auto idFile = findFile (ddp::names::identifier);

        if (idFile == juce::File())
            return fail ("File not found: " + juce::String (ddp::names::identifier) + ".");

        // A plain identifier begins with "DDP ", so only a file lacking that marker is passed
        // through the cipher.
        const auto id = readControlFile (idFile, "DDP ");

        // The version is checked after deciphering. An enciphered identifier read with a null
        // cipher stays unreadable and fails here.
        if (! (startsWith (id, "DDP 1.00") || startsWith (id, "DDP 1.01") || startsWith (id, "DDP 2.00")))
            return fail ("This is not a valid DDP 1.00, 1.01 or 2.00 fileset.");

        // The MCN is kept aside and stored in the project only once every named file has been
        // found.
        const auto idMcn = ddp::fieldText (static_cast<const char*> (id.getData()), id.getSize(), ddp::id::mcn).trim();

        const auto mapFile = findFile (ddp::names::map);

        if (mapFile == juce::File())
            return fail ("File not found: " + juce::String (ddp::names::map) + ".");

        if (! parseMap (readControlFile (mapFile, "VVVM")))
            return false;

        if (images.empty())
            return fail ("No data image found in DDPMS file.");

        // firstIsAudio is set only when the first image stream of the map has mode DA.
        if (! firstIsAudio)
            return fail ("First session is not an audio session.");

        for (auto& image : images)
        {
            // The name is looked up again so the file can be stored; parseMap used its lookups
            // only for the size warnings.
            image.file = findFile (image.name);

            if (image.file == juce::File())
                return fail ("Invalid or non-existing image file " + image.name + ".");
        }

        // If the map named no PQ stream, pqName is empty, and findFile returns no file for an
        // empty name, so this check fails too.
        const auto pqFile = findFile (pqName);

        if (pqFile == juce::File())
            return fail ("Invalid or non-existing PQ file " + pqName + ".");

        juce::File cdTextFile;

        if (cdTextNamed)
        {
            cdTextFile = findFile (cdTextName);

            if (cdTextFile == juce::File())
                return fail ("Invalid or non-existing CD-Text file " + cdTextName + ".");
        }

        project.mcn = idMcn;
        pqData = readControlFile (pqFile, "VVVS");
        // Integer division drops a trailing partial entry, so entryAt only ever sees whole 64-byte
        // entries.
        numEntries = (int) (pqData.getSize() / ddp::pqEntryBytes);

        // Runs before the UPC check because it is the step that collects pqUpc.
        if (! readAudioSession())
            return false;

        if (pqUpc.isNotEmpty())
        {
            // A UPC found in the PQ descriptor always replaces the identifier's MCN; a mismatch
            // only adds a warning.
            if (project.mcn.isNotEmpty() && project.mcn != pqUpc)
                showWarning (ui, "Different MCN/UPC found in DDPID and " + pqName + ", the value found in the " + pqName
                                     + " will be used.");

            project.mcn = pqUpc;
        }

        // The data session must come after the audio session, because its lead-in is looked for
        // right after audioLeadOut.
        if (hasDataSession && ! readDataSession())
            return false;

        // Done after all rows exist, because it edits or removes the first audio row.
        foldTrackOnePause();

        // Its result is not checked, so CD-Text reading never makes read() fail.
        if (cdTextNamed)
            readCDTextFile (project, cdTextFile, ui);

        return true;
    }

private:
    //==============================================================================
    bool fail (const juce::String& text)
    {
        showError (ui, text);
        return false;
    }

    /** The file by its exact name, else the last file of the folder whose name matches it as a
        pattern without regard to case. A name that could leave the folder is never looked up. */
    juce::File findFile (const juce::String& name) const
    {
        if (name.isEmpty() || name.containsAnyOf ("/\\") || name == "." || name == "..")
            return {};

        // The exact name is tried first; the wildcard scan below runs only when no such file
        // exists.
        const auto exact = folder.getChildFile (name);

        if (exact.existsAsFile())
            return exact;

        juce::Array<juce::File> matches;

        // The name itself is used as a case-insensitive wildcard pattern, so a name containing "*"
        // or "?" can match other files of the folder.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
            if (entry.getFile().getFileName().matchesWildcard (name, true))
                matches.add (entry.getFile());

        // Sorting makes the choice among several matches repeatable: the file that sorts last
        // wins.
        matches.sort();
        return matches.isEmpty() ? juce::File() : matches.getLast();
    }

    /** The whole file, deciphered unless it already starts with its plain-text marker. */
    juce::MemoryBlock readControlFile (const juce::File& file, const char* plainMarker) const
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);

        // The whole block is deciphered in place; a block that starts with the marker is taken as
        // already plain.
        if (cipher != nullptr && ! startsWith (block, plainMarker))
            cipher->decipher (block.getData(), block.getSize());

        return block;
    }

    //==============================================================================
    bool parseMap (const juce::MemoryBlock& map)
    {
        const auto* bytes = static_cast<const char*> (map.getData());
        // Map entries are fixed 128-byte records; the loop condition ignores a trailing partial
        // entry.
        const auto size = (size_t) ddp::mapEntryBytes;
        juce::int64 imageSectorsSoFar = 0;

        for (size_t offset = 0; offset + size <= map.getSize(); offset += size)
        {
            const auto* entry = bytes + offset;
            const auto field = [entry] (ddp::Field f) {
                return ddp::fieldText (entry, (size_t) ddp::mapEntryBytes, f);
            };
            const auto type = field (ddp::map::streamType);

            // Streams of any other type are skipped silently.
            if (type != "D0" && type != "S0")
                continue;

            const auto subcode = field (ddp::map::subcode);
            const auto name = field (ddp::map::fileName).trim();
            const auto length = field (ddp::map::streamLength).trim().getLargeIntValue();

            // A blank subcode field marks an image stream; the other accepted values name the PQ
            // or CD-Text stream.
            if (subcode == "        ")
            {
                const auto startText = field (ddp::map::streamStart).trim();
                const auto mode = field (ddp::map::cdMode);
                // The DA branch keeps this default, so audio images are sized in 2352-byte
                // sectors.
                int sector = 2352;

                if (mode == "DA")
                {
                    // Only the first image can set this, so an audio stream that follows a data
                    // stream leaves it false and read() fails.
                    if (images.empty())
                        firstIsAudio = true;
                }
                else if (mode == "10")
                {
                    // A data image must open a new session; one in the audio session aborts the
                    // read.
                    if (field (ddp::map::newSession) != "S")
                        return fail ("Data image found on same session as audio image.");

                    hasDataSession = true;
                    sector = sectorBytes (mode, field (ddp::map::storageMode));
                }
                else
                {
                    return fail ("CD Mode " + mode + " not supported.");
                }

                // For example, two audio images of 1000 and 500 sectors with blank start fields
                // get starts 0 and 1000.
                images.push_back (
                    { name, {}, startText.isEmpty() ? imageSectorsSoFar : startText.getLargeIntValue(), length });
                imageSectorsSoFar += length;

                // Integer division ignores a trailing partial sector. A mismatch only warns, and a
                // missing file is left for read() to report.
                if (const auto file = findFile (name); file != juce::File() && file.getSize() / sector != length)
                    warnLength (name);
            }
            else if (subcode == "PQ DESCR" || subcode == "CDTEXT  ")
            {
                const auto isPQ = subcode == "PQ DESCR";
                (isPQ ? pqName : cdTextName) = name;

                if (! isPQ)
                    cdTextNamed = true;

                // The text streams' lengths are in bytes, so they are compared exactly, without
                // dividing by a sector size.
                if (const auto file = findFile (name); file != juce::File() && file.getSize() != length)
                    warnLength (name);
            }
            else
            {
                return fail ("Invalid SUB identifier " + subcode + " in DDPMS file.");
            }
        }

        return true;
    }

    void warnLength (const juce::String& name)
    {
        showWarning (ui, "File " + name + " has a different length than as specified in the DDPMS file.");
    }

    //==============================================================================
    const char* entryAt (int k) const
    {
        // There is no bounds check, so callers must keep k within 0 to numEntries - 1.
        return static_cast<const char*> (pqData.getData()) + (size_t) k * ddp::pqEntryBytes;
    }

    juce::String entryField (int k, ddp::Field f) const { return ddp::fieldText (entryAt (k), ddp::pqEntryBytes, f); }

    int entryTrack (int k) const { return ddp::fieldNumber (entryAt (k), ddp::pqEntryBytes, ddp::pq::track); }

    // Compares the 4-byte marker and the 2-byte track field together, for example the lead-out
    // "AA" or the lead-in "00".
    bool entryBegins (int k, const char* prefix) const { return std::memcmp (entryAt (k), prefix, 6) == 0; }

    // Returns the first lead-out at or after from, or -1 when there is none.
    int findLeadOut (int from) const
    {
        for (int k = from; k < numEntries; ++k)
            if (entryBegins (k, "VVVSAA"))
                return k;

        return -1;
    }

    void rememberUpc (int k)
    {
        // A blank UPC never clears a stored one. Because entries are visited from the back, the
        // earliest entry that has a UPC wins.
        if (const auto upc = entryField (k, ddp::pq::upc).trim(); upc.isNotEmpty())
            pqUpc = upc;
    }

    /** Turns the entries of track `track` that end at entry k into rows, last first, and
        returns the entry before them. */
    int walkBack (int k, int track, CDDuration& following, const ImageStream& image, RowList& target)
    {
        // Stops at the start of the descriptor or at the first entry that carries another track
        // number.
        for (; k >= 0 && entryTrack (k) == track; --k)
        {
            const auto time = ddp::pqTime (entryAt (k));
            IndexItem row;
            row.track = track;
            row.index = ddp::fieldNumber (entryAt (k), ddp::pqEntryBytes, ddp::pq::index);
            // Each row runs up to the time of the entry after it, which is the next index or the
            // lead-out. An entry at 150 frames followed by one at 4650 gives a row of 4500 frames.
            row.length = following - time;
            following = time;

            // The offset is measured from the start of this track's image, in frames, which for
            // audio equal sectors.
            const auto offset = (juce::int64) time.getTotalFrames() - image.start;

            // An entry before the image's start gets no file reference at all.
            if (offset >= 0)
            {
                row.folder = folder.getFullPathName();
                row.fileName = image.file.getFileName();
                row.fileOffset = CDDuration ((int) offset);
            }

            row.isrc = entryField (k, ddp::pq::isrc).trim();
            rememberUpc (k);
            // Rows are inserted at the front because the walk runs backwards, so they end up in
            // ascending order ahead of any existing rows.
            target.insert (target.begin(), makeRow (row));
        }

        return k;
    }

    bool readAudioSession()
    {
        audioLeadOut = findLeadOut (0);

        if (audioLeadOut < 0)
            return fail ("No leadout (AA) packet found in PQ descriptor file " + pqName + ".");

        rememberUpc (audioLeadOut);
        audioLeadOutTime = ddp::pqTime (entryAt (audioLeadOut));

        // The last audio track is the track of the entry just before the lead-out, or 0 when the
        // lead-out is the first entry.
        lastAudioTrack = audioLeadOut > 0 ? entryTrack (audioLeadOut - 1) : 0;
        // When there is a data session, the last image belongs to it and is not counted as audio.
        const auto audioImages = (int) images.size() - (hasDataSession ? 1 : 0);

        // One audio image may hold all the tracks; otherwise tracks and images must match one to
        // one. For example, 12 tracks with 1 image pass, while 12 tracks with 3 images fail here.
        if (lastAudioTrack > audioImages && audioImages != 1)
            return fail ("There are more audio tracks than audio image files.");

        // This also fails when no track precedes the lead-out, since lastAudioTrack is then 0.
        if (lastAudioTrack < audioImages)
            return fail ("There are more audio image files than audio tracks.");

        auto following = audioLeadOutTime;
        auto k = audioLeadOut - 1;

        // Each track reads from its own image, or from images[0] when there is a single audio
        // image.
        for (int track = lastAudioTrack; track >= 1; --track)
            k = walkBack (k, track, following, images[(size_t) (audioImages == 1 ? 0 : track - 1)], project.rows);

        // The entry before track 1, such as the lead-in, may carry the UPC too.
        if (k >= 0)
            rememberUpc (k);

        return true;
    }

    bool readDataSession()
    {
        const auto leadIn = audioLeadOut + 1;

        // The lead-in must be the entry directly after the audio lead-out.
        if (leadIn >= numEntries || ! entryBegins (leadIn, "VVVS00"))
            return fail ("No leadin (00) packet found in data session Enhanced CD.");

        const auto leadInTime = ddp::pqTime (entryAt (leadIn));
        // The gap between the sessions runs from the audio lead-out to the data lead-in.
        project.audioLeadOutMarker->length = leadInTime - audioLeadOutTime;

        const auto leadOut = findLeadOut (leadIn + 1);

        if (leadOut < 0)
            return fail ("No leadout (AA) packet found in data session Enhanced CD.");

        const auto dataTrack = lastAudioTrack + 1;

        // The entry before the second lead-out must carry the next track number, which allows
        // exactly one data track.
        if (entryTrack (leadOut - 1) != dataTrack)
            return fail ("Invalid number of data tracks found in data session.");

        // The data image is taken as the last image in map order.
        const auto& dataImage = images.back();

        if (ISOfile (dataImage.file).findPrimaryDescriptor() < 0)
            return fail (dataImage.name + " is not a valid ISO file.");

        auto following = ddp::pqTime (entryAt (leadOut));
        walkBack (leadOut - 1, dataTrack, following, dataImage, project.dataRows);

        // The walk stopped at the lead-in, which has another track number; `following` is now
        // the time of the first data row.
        project.dataLeadInMarker->length = following - leadInTime;

        return true;
    }

    /** The writer puts track 1's pause at 00:00:00, where row 0 stands for its first 150 frames. */
    void foldTrackOnePause()
    {
        if (project.rows.empty())
            return;

        auto& first = *project.rows.front();
        // The first row's ISRC is copied even when that row is not a pause.
        project.firstRow->isrc = first.isrc;

        if (first.index != 0)
            return;

        // For example, if the standard pause is 150 frames, a 225-frame index-0 row keeps 75
        // frames and its offset moves 150 frames forward. A row of 150 frames or less is removed.
        if (first.length.getTotalFrames() > cd::standardPauseFrames)
        {
            first.length -= CDDuration (cd::standardPauseFrames);

            // The file offset moves only for a row that refers to a file.
            if (! first.isPause())
                first.fileOffset += CDDuration (cd::standardPauseFrames);
        }
        else
        {
            project.rows.erase (project.rows.begin());
        }
    }

    //==============================================================================
    CDItem& project;
    UserInteraction& ui;
    // Null means the control files are read as they are stored.
    const ControlFileCipher* cipher;
    const juce::File folder;

    // Kept in map order; the data image, when there is one, is expected last.
    std::vector<ImageStream> images;
    bool firstIsAudio = false, hasDataSession = false, cdTextNamed = false;
    juce::String pqName, cdTextName, pqUpc;

    juce::MemoryBlock pqData;
    // audioLeadOut stays -1 until readAudioSession finds the lead-out.
    int numEntries = 0, audioLeadOut = -1, lastAudioTrack = 0;
    CDDuration audioLeadOutTime;

    JUCE_DECLARE_NON_COPYABLE (Run)
};

//==============================================================================
DDPReader::DDPReader (CDItem& projectToFill, UserInteraction& uiToUse) : project (projectToFill), ui (uiToUse) {}

// The cipher is stored on the owner, where Run's constructor picks it up. A fresh Run per call
// means no state carries over from an earlier read.
bool DDPReader::readDDP (const ControlFileCipher* cipher, const juce::File& folder)
{
    ddpCipher = cipher;
    return Run (*this, folder).read();
}

} // namespace vantrell
