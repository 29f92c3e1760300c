#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/**
    Where and as whom the fileset is uploaded, as the web service hands it out. The password is
    kept in memory only: never shown, logged or stored.
*/
struct FtpAccount
{
    juce::String host;
    juce::String port { "21" };
    juce::String user;
    juce::String password;
    juce::String remoteDir { "/" };

    /** Takes the server's FTPServer value, which may carry a port ("host:port"); without one
        the port is 21. (By value: the argument may be this account's own host.) */
    void setServer (juce::String server);

    /** Why these values must not reach an FTP command or address (control characters that would
        inject commands, ".." segments that would leave the remote folder, a host or port that
        would change the address), as a message for the user; empty when they are safe. */
    juce::String findUnsafeValue() const;
};

} // namespace vantrell
