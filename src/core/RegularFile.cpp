/*
 * Checks and reads files through POSIX calls. exists follows links and existsWithoutLink does not.
 * read opens the file first and inspects the open descriptor, so the checked file is the one that
 * gets read. It then reads in a loop that stops one byte past the limit. problemText turns read's
 * result into a message for the user.
 */
#include "core/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrell::regularFile
{

bool exists (const juce::File& file)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool existsWithoutLink (const juce::File& file)
{
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

ReadResult read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& block)
{
    block.reset();
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is judged by fstat
    // afterwards.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    // ENOENT and ENOTDIR mean missing; any other errno, such as EACCES, counts as unreadable.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing : ReadResult::unreadable;

    struct stat info;
    auto result = ReadResult::ok;

    if (::fstat (fd, &info) != 0)
        result = ReadResult::unreadable;
    else if (! S_ISREG (info.st_mode))
        result = ReadResult::notRegular;
    else if (info.st_size > maxBytes)
        result = ReadResult::tooLarge;

    if (result == ReadResult::ok)
    {
        // The file may grow after fstat: read at most one byte more than allowed to notice it.
        block.setSize ((size_t) info.st_size);
        juce::int64 done = 0;

        for (;;)
        {
            // With st_size 100 and maxBytes 100: after 100 bytes the block grows to 101, and a
            // read of 0 trims it back to 100. If the file grew, byte 101 arrives, done becomes 101
            // > 100, and the result is tooLarge.
            if (done == (juce::int64) block.getSize())
            {
                if (done > maxBytes)
                {
                    result = ReadResult::tooLarge;
                    break;
                }

                block.setSize ((size_t) done + 1);
            }

            const auto got = ::read (fd, static_cast<char*> (block.getData()) + done, block.getSize() - (size_t) done);

            // An interrupted read is retried without moving the position.
            if (got < 0 && errno == EINTR)
                continue;

            if (got < 0)
            {
                result = ReadResult::unreadable;
                break;
            }

            if (got == 0)
            {
                block.setSize ((size_t) done);
                break;
            }

            done += got;
        }
    }

    ::close (fd);

    // On every failure the block is emptied, so callers never see partial contents.
    if (result != ReadResult::ok)
        block.reset();

    return result;
}

juce::String problemText (ReadResult result, const juce::String& name)
{
    switch (result)
    {
        case ReadResult::ok: return {};
        case ReadResult::missing: return "File not found: " + name + ".";
        case ReadResult::notRegular: return name + " is not a regular file.";
        case ReadResult::tooLarge: return name + " is larger than its format allows.";
        case ReadResult::unreadable: break;
    }

    // unreadable, and any value outside the enumeration, fall through to this message.
    return "Error reading " + name + ".";
}

} // namespace vantrell::regularFile
