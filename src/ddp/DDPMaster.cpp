/*
 * Opens a DDP fileset written elsewhere as the project and lists what a fileset written back from
 * it would lose. open() reads the fileset, checks its MD5 list when there is one, and points row 0
 * at the image's start before laying the project out. findDifferences() compares the original's PQ
 * descriptor, DDPID MCN and CD-Text packs with freshly built ones, and the rows with the image
 * files they come from; confirmDifferences() shows those lines and asks. Both need folder, set by
 * open() or the three-argument constructor.
 */
#include "ddp/DDPMaster.h"

#include "core/PrivateTempFolder.h"
#include "ddp/CDTextFile.h"
#include "ddp/ChecksumList.h"
#include "ddp/DDPReader.h"
#include "ddp/DDPRecords.h"
#include "ddp/ISOfile.h"
#include "ddp/PQDescriptor.h"
#include "ddp/UploadPackage.h"

#include <set>

namespace vantrell
{

namespace
{
// Pack size for trimming and counting the CD-Text packs here.
constexpr int cdTextPackBytes = 18;

/** The file the map names for a sub-code ("PQ DESCR", "CDTEXT  "); none when it names none. */
juce::File mapFile (const juce::File& folder, const char* subcode)
{
    juce::MemoryBlock map;
    folder.getChildFile (ddp::names::map).loadFileAsData (map);
    const auto* bytes = static_cast<const char*> (map.getData());

    // Map entries are fixed-size records; a partial record at the end is not read.
    for (size_t offset = 0; offset + ddp::mapEntryBytes <= map.getSize(); offset += ddp::mapEntryBytes)
    {
        const auto* entry = bytes + offset;

        // The sub-code is compared exactly, padding included, as "CDTEXT  " shows.
        if (ddp::fieldText (entry, ddp::mapEntryBytes, ddp::map::subcode) == subcode)
        {
            const auto name = ddp::fieldText (entry, ddp::mapEntryBytes, ddp::map::fileName).trim();

            // A name holding a slash or backslash is skipped and the search goes on, so a file
            // found always lies directly in folder.
            if (name.isNotEmpty() && ! name.containsAnyOf ("/\\"))
                return folder.getChildFile (name);
        }
    }

    return {};
}

/** The whole packs of a CD-Text file; a trailing byte or a header of other lengths is no pack. */
juce::MemoryBlock wholePacks (const juce::File& file)
{
    juce::MemoryBlock data;

    if (file.existsAsFile())
        file.loadFileAsData (data);

    // Rounds down to whole packs: 40 packs plus the closing zero byte, 721 bytes, become 720.
    data.setSize (data.getSize() / cdTextPackBytes * cdTextPackBytes);
    return data;
}

int numBlocks (const juce::MemoryBlock& packs)
{
    std::set<int> blocks;

    // Counts the distinct values of bits 4 to 6 of each pack's fourth byte; packs that all share
    // one value give 1.
    for (size_t pos = 0; pos + cdTextPackBytes <= packs.getSize(); pos += cdTextPackBytes)
        blocks.insert ((packs[pos + 3] >> 4) & 7);

    return (int) blocks.size();
}

juce::String describeEntry (const char* entry)
{
    const auto field = [entry] (ddp::Field f) { return ddp::fieldText (entry, ddp::pqEntryBytes, f).trim(); };
    auto text = "track " + field (ddp::pq::track) + " index " + field (ddp::pq::index) + " at "
                + ddp::pqTime (entry).toString();

    if (const auto isrc = field (ddp::pq::isrc); isrc.isNotEmpty())
        text << ", ISRC " << isrc;

    if (const auto upc = field (ddp::pq::upc); upc.isNotEmpty())
        text << ", MCN " << upc;

    return text;
}

/** True when the file's first numBytes are all zero bytes (or the file holds fewer). */
bool isAllZero (const juce::File& file, juce::int64 numBytes)
{
    juce::FileInputStream in (file);
    std::vector<char> buffer (65536);

    // A file that cannot be opened, or ends before numBytes, counts as all zero because the loop
    // just stops.
    for (juce::int64 done = 0; in.openedOk() && done < numBytes;)
    {
        const auto got = in.read (buffer.data(), (int) juce::jmin ((juce::int64) buffer.size(), numBytes - done));

        if (got <= 0)
            break;

        if (std::any_of (buffer.begin(), buffer.begin() + got, [] (char c) { return c != 0; }))
            return false;

        done += got;
    }

    return true;
}

/** What a data image rebuilt as the writer does (zero sectors for the pause, then the ISO 9660
    volume) would lose of the original's. */
juce::StringArray compareDataImage (const CDItem& project)
{
    juce::StringArray lines;
    // Frames of the index-0 rows met so far, taken as the sectors of zeros the writer puts before
    // the volume.
    juce::int64 pauseSectors = 0;

    for (auto& row : project.dataRows)
    {
        if (row->index == 0)
        {
            pauseSectors += row->length.getTotalFrames();
            continue;
        }

        if (row->isPause())
            continue;

        const auto image = row->getSourceFile();
        const auto volumeStart = (juce::int64) row->fileOffset.getTotalFrames() * ISOfile::sectorBytes;
        const auto volume = ISOfile (image).volumeBytes (volumeStart);
        const auto held = image.getSize() - volumeStart;

        // A negative volume skips this check.
        if (volume >= 0 && held > volume)
            lines.add ("Data session: " + image.getFileName() + " holds "
                       + juce::String ((held - volume) / ISOfile::sectorBytes)
                       + " sectors after its ISO 9660 volume, which the new data image leaves out");

        // The writer writes the pause as zeros; the original's may hold data there.
        if (! isAllZero (image, volumeStart))
            lines.add ("Data session: " + image.getFileName()
                       + " holds data in the data track's pause, which the new data image writes as zeros");

        // The volume is expected exactly pauseSectors sectors into the image; any other offset is
        // reported.
        if (volumeStart != pauseSectors * ISOfile::sectorBytes)
            lines.add ("Data session: the ISO 9660 volume lies " + juce::String (volumeStart / ISOfile::sectorBytes)
                       + " sectors into " + image.getFileName() + ", the new data image puts it after "
                       + juce::String (pauseSectors) + " sectors");
    }

    return lines;
}

/** The entries that differ, each as "PQ entry N: original ..., new ...". */
juce::StringArray comparePQ (const juce::MemoryBlock& original, const std::string& written)
{
    juce::StringArray lines;
    const auto entries = (size_t) ddp::pqEntryBytes;
    // count covers the longer side, so an entry only one side has is shown against "none"; a
    // partial trailing entry is not counted.
    const auto count = juce::jmax (original.getSize(), written.size()) / entries;

    for (size_t k = 0; k < count; ++k)
    {
        const auto offset = k * entries;
        const auto* before =
            offset + entries <= original.getSize() ? static_cast<const char*> (original.getData()) + offset : nullptr;
        const auto* after = offset + entries <= written.size() ? written.data() + offset : nullptr;

        if (before != nullptr && after != nullptr && std::memcmp (before, after, entries) == 0)
            continue;

        const auto beforeText = before != nullptr ? describeEntry (before) : juce::String ("none");
        const auto afterText = after != nullptr ? describeEntry (after) : juce::String ("none");
        // When both descriptions read the same, the entries differ in bytes describeEntry does not
        // show.
        lines.add ("PQ entry " + juce::String (k + 1) + ": original " + beforeText + ", new "
                   + (beforeText == afterText ? afterText + " (other bytes of the entry differ)" : afterText));
    }

    return lines;
}
} // namespace

DDPMaster::DDPMaster (CDItem& projectToFill, UserInteraction& uiToUse) : project (projectToFill), ui (uiToUse) {}

DDPMaster::DDPMaster (CDItem& openedProject, UserInteraction& uiToUse, const juce::File& openedFolder)
    : project (openedProject), ui (uiToUse), folder (openedFolder)
{
}

bool DDPMaster::open (const juce::File& folderToRead)
{
    folder = folderToRead;

    if (! DDPReader (project, ui).readDDP (nullptr, folder))
        return false;

    // A missing list only warns; a list with any bad or mismatching line stops open().
    if (folder.getChildFile (ddp::names::checksums).existsAsFile())
    {
        if (! checksumList::verify (folder, ui, [] (const checksumList::Entry&) {}))
            return false;
    }
    else
    {
        showWarning (ui, "The fileset has no " + juce::String (ddp::names::checksums)
                             + ", so its files could not be checked against their checksums.");
    }

    // The reader gives row 0 (track 1's first 150 frames) as silence; the image holds them.
    if (! project.rows.empty())
    {
        const auto& first = *project.rows.front();
        const auto rowZeroFrames = project.firstRow->length.getTotalFrames();

        // Row 0 takes the frames before the first row only if that row plays audio from at least
        // rowZeroFrames into its image; with 150 frames and the first row at offset 150, row 0
        // plays the image from offset 0.
        if (! first.isPause() && first.fileOffset.getTotalFrames() >= rowZeroFrames)
        {
            project.firstRow->folder = first.folder;
            project.firstRow->fileName = first.fileName;
            project.firstRow->fileOffset = first.fileOffset - CDDuration (rowZeroFrames);
        }
    }

    // The rows changed above, so the layout is made afresh.
    project.layoutProject();
    return true;
}

juce::StringArray DDPMaster::findDifferences() const
{
    juce::StringArray lines;

    juce::MemoryBlock pq;
    // A map naming no PQ file yields an empty File that loads no bytes, so every built entry is
    // listed against "none".
    mapFile (folder, "PQ DESCR").loadFileAsData (pq);
    lines.addArray (comparePQ (pq, ddp::buildPQDescriptor (project)));

    juce::MemoryBlock id;
    folder.getChildFile (ddp::names::identifier).loadFileAsData (id);
    const auto idMcn = ddp::fieldText (static_cast<const char*> (id.getData()), id.getSize(), ddp::id::mcn).trim();

    if (idMcn != project.mcn)
        lines.add ("MCN: the original's DDPID holds \"" + idMcn + "\", the new one \"" + project.mcn + "\"");

    const auto original = wholePacks (mapFile (folder, "CDTEXT  "));
    juce::MemoryBlock written;

    // Without CD-Text written stays empty, so an original holding packs compares unequal and is
    // reported.
    if (UploadPackage::hasCDText (project))
    {
        juce::String error;
        const auto tempFolder = privateTempFolder (error);
        // The TemporaryFile deletes its file when it goes out of scope; tempFolder is an empty
        // File when privateTempFolder fails, with error set.
        const juce::TemporaryFile temporary (tempFolder.getChildFile ("_tempcdtext.bin"));

        if (tempFolder != juce::File() && writeCDTextFile (project, temporary.getFile(), error))
            written = wholePacks (temporary.getFile());
        else
            lines.add ("CD-Text: " + error);
    }

    // The cases are tried in order: no new packs, several blocks in the original, then a plain
    // mismatch.
    if (original != written)
    {
        if (written.isEmpty())
            lines.add ("CD-Text: the original holds " + juce::String (original.getSize() / cdTextPackBytes)
                       + " packs without text this program writes; the new fileset has no CD-Text");
        else if (const auto blocks = numBlocks (original); blocks > 1)
            lines.add ("CD-Text: the original holds " + juce::String (blocks)
                       + " language blocks; the new fileset keeps only the one that was read");
        else
            lines.add ("CD-Text: the original's packs are not the ones this program writes for the same texts");
    }

    lines.addArray (compareDataImage (project));

    // The writer makes one image of the rows; anything of the image outside them is lost.
    juce::Array<juce::File> images;

    // Every distinct source file of the non-pause rows is collected.
    for (int i = 0; i < project.rowCount(); ++i)
        if (const auto& row = *project.getRow (i); ! row.isPause())
            images.addIfNotAlreadyThere (row.getSourceFile());

    if (images.size() > 1)
        lines.add ("Image: the original's audio lies in " + juce::String (images.size())
                   + " image files; the new fileset holds it in one");

    if (project.firstRow->isPause())
        lines.add ("Image: the original's image does not begin at 00:00:00; the new one begins with "
                   + project.firstRow->length.toString() + " of silence");

    if (images.size() == 1)
    {
        // Whole frames only: a partial frame at the image's end is not counted.
        const auto frames = images[0].getSize() / cd::bytesPerFrame;
        const auto used = (juce::int64) project.audioLeadOutMarker->start.getTotalFrames();

        if (frames > used)
            lines.add ("Image: " + images[0].getFileName() + " holds " + juce::String (frames - used)
                       + " frames after the lead-out, which the new image leaves out");
    }

    return lines;
}

bool DDPMaster::confirmDifferences() const
{
    const auto lines = findDifferences();

    if (lines.isEmpty())
        return true;

    // showMessage returns the index of the chosen button, and 0 is Yes.
    return ui.showMessage ({ MessageIcon::question,
                             "DDP Fileset",
                             "The fileset written from " + folder.getFullPathName()
                                 + " will differ from the original:\n" + lines.joinIntoString ("\n")
                                 + "\n\nWrite it anyway?",
                             { "Yes", "No" } })
           == 0;
}

} // namespace vantrell
