/*
 * Makes per-user folders with POSIX calls. privateTempFolder creates or reuses one folder named
 * after the user id below the system temporary folder. It accepts that folder only after lstat
 * confirms its type and owner, then tightens its mode. createFreshPrivateFolder makes a new child
 * named with random hex. Both report failure by returning File() and filling error.
 */
#include "core/PrivateTempFolder.h"

#include "core/SecureRandom.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrell
{

static juce::String systemError() { return juce::String (std::strerror (errno)); }

juce::File privateTempFolder (juce::String& error)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("Zamun_Vantrell_App-" + juce::String ((int) getuid()));
    const auto path = folder.getFullPathName();

    // EEXIST is accepted because the same folder is reused across runs; the checks below decide
    // whether the existing entry may be used.
    if (mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
    {
        error = "Could not create the temporary folder " + path + ": " + systemError();
        return {};
    }

    struct stat info
    {
    };

    // lstat rather than stat, so a symbolic link at the path is seen as a link and fails S_ISDIR.
    if (lstat (path.toRawUTF8(), &info) != 0)
    {
        error = "Could not check the temporary folder " + path + ": " + systemError();
        return {};
    }

    if (! S_ISDIR (info.st_mode) || info.st_uid != getuid())
    {
        error = "The temporary folder " + path + " is not a folder of this user. Please remove it and try again.";
        return {};
    }

    // Only group and other bits are cleared: mode 0755 has 0055 set, so it is changed to 0700.
    if ((info.st_mode & 0077) != 0 && chmod (path.toRawUTF8(), 0700) != 0)
    {
        error = "Could not protect the temporary folder " + path + ": " + systemError();
        return {};
    }

    return folder;
}

juce::File createFreshPrivateFolder (const juce::File& parent, const juce::String& prefix, juce::String& error)
{
    // Each attempt uses 16 hex characters from 8 random bytes; after 8 name collisions the loop
    // gives up.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const auto folder = parent.getChildFile (prefix + secureRandomHex (8));

        // mkdir fails when the name exists, so a folder is never shared with anyone else.
        if (mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0)
            return folder;

        if (errno != EEXIST)
        {
            error = "Could not create the folder " + folder.getFullPathName() + ": " + systemError();
            return {};
        }
    }

    error = "Could not create a new folder in " + parent.getFullPathName() + ".";
    return {};
}

} // namespace vantrell
