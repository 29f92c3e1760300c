// Feeds arbitrary plain filesets to the DDP reader: it must neither crash, leak nor run away,
// whatever DDPID, DDPMS and PQDESCR say and whichever files the map names.
//
// Input layout: three parts, each a 16-bit little-endian length and that many bytes, for DDPID,
// DDPMS and PQDESCR; the rest of the input becomes the content of every other file the map
// names (images, CD-Text).
#include "FuzzSupport.h"
#include "ddp/DDPReader.h"
#include "ddp/DDPRecords.h"

namespace
{
/** The fileset folder, emptied for every input. */
const juce::File& filesetFolder()
{
    static const vantrell::fuzz::RunFolder folder ("fuzz-ddp");
    return folder.folder;
}

struct Reader
{
    const uint8_t* data;
    size_t size;

    juce::MemoryBlock part()
    {
        if (size < 2)
            return take (size);

        const auto length = (size_t) (data[0] | (data[1] << 8));
        data += 2;
        size -= 2;
        return take (juce::jmin (length, size));
    }

    juce::MemoryBlock take (size_t n)
    {
        juce::MemoryBlock block (data, n);
        data += n;
        size -= n;
        return block;
    }
};

/** Creates every file the map names, so that the reader gets past its existence checks. */
void createNamedFiles (const juce::File& folder, const juce::MemoryBlock& map, const juce::MemoryBlock& content)
{
    for (size_t offset = 0; offset + 128 <= map.getSize(); offset += 128)
    {
        // Read the name the way the reader does: one character per byte, whatever the bytes are.
        const auto* entry = static_cast<const char*> (map.getData()) + offset;
        const auto name = vantrell::ddp::fieldText (entry, 128, vantrell::ddp::map::fileName).trim();

        if (name.isEmpty() || name.containsAnyOf ("/\\") || name == "." || name == ".." || name.containsChar (0)
            || folder.getChildFile (name).exists())
            continue;

        folder.getChildFile (name).replaceWithData (content.getData(), content.getSize());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& folder = filesetFolder();

    for (auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        f.deleteRecursively();

    Reader input { data, size };
    const auto id = input.part(), map = input.part(), pq = input.part();
    const auto rest = input.take (input.size);

    folder.getChildFile ("DDPID").replaceWithData (id.getData(), id.getSize());
    folder.getChildFile ("DDPMS").replaceWithData (map.getData(), map.getSize());
    folder.getChildFile ("PQDESCR").replaceWithData (pq.getData(), pq.getSize());
    createNamedFiles (folder, map, rest);

    vantrell::CDItem project;
    project.reset();
    vantrell::fuzz::SilentInteraction ui;

    if (vantrell::DDPReader (project, ui).readDDP (nullptr, folder))
        project.layoutProject();

    return 0;
}
