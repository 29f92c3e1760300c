#include "ddp/ChecksumList.h"

#include "core/RegularFile.h"
#include "ddp/DDPRecords.h"

#include <juce_cryptography/juce_cryptography.h>

namespace vantrell::checksumList
{

juce::String md5OfFile (const juce::File& file)
{
    juce::FileInputStream input (file);

    if (! input.openedOk())
        return {};

    // The library hashes in small reads; a large buffer keeps the system calls few.
    juce::BufferedInputStream buffered (input, 1 << 20);
    return juce::MD5 (buffered, -1).toHexString();
}

juce::String line (const juce::String& md5, const juce::String& fileName) { return md5 + " *" + fileName + "\r\n"; }

bool verify (const juce::File& folder, UserInteraction& ui, const std::function<void (const Entry&)>& onMatch)
{
    // A line per file of the largest fileset (99 images and the control files), each with a name
    // of at most 255 bytes.
    constexpr juce::int64 maxListBytes = 128 * (32 + 2 + 255 + 2);
    juce::MemoryBlock list;

    if (const auto result = regularFile::read (folder.getChildFile (ddp::names::checksums), maxListBytes, list);
        result != regularFile::ReadResult::ok)
    {
        showError (ui, regularFile::problemText (result, ddp::names::checksums));
        return false;
    }

    juce::StringArray lines;
    lines.addLines (list.toString());
    lines.removeEmptyStrings();

    if (lines.isEmpty())
    {
        showError (ui, juce::String (ddp::names::checksums) + " lists no files.");
        return false;
    }

    auto allMatch = true;

    for (auto& text : lines)
    {
        Entry entry;

        if (! parseLine (text, entry))
        {
            showError (ui, "Invalid line in " + juce::String (ddp::names::checksums) + ": " + text);
            allMatch = false;
            continue;
        }

        const auto& [md5, name] = entry;
        // The name is taken literally; only a regular file is hashed, so that a FIFO or a link to a
        // device can neither block the check nor feed it without end.
        const auto file = folder.getChildFile (name);

        if (! file.existsAsFile())
        {
            showError (ui, "File not found: " + name + ".");
            allMatch = false;
        }
        else if (! regularFile::exists (file))
        {
            showError (ui, name + " is not a regular file.");
            allMatch = false;
        }
        else if (md5OfFile (file) != md5)
        {
            showError (ui,
                       "The MD5 checksum of " + name + " does not match " + juce::String (ddp::names::checksums) + ".");
            allMatch = false;
        }
        else
        {
            onMatch (entry);
        }
    }

    return allMatch;
}

} // namespace vantrell::checksumList
