/*
 * Splits the service's FTPServer value into host and port, and checks every account value before
 * it reaches an FTP address or command. The helpers in the unnamed namespace are the checks
 * findUnsafeValue makes in order: address, then remote folder, then login. The first group that
 * fails decides the message.
 */
#include "upload/FtpAccount.h"

namespace vantrell
{

namespace
{
bool hasControlCharacter (const juce::String& text)
{
    for (auto c : text)
        if (c < 0x20 || c == 0x7f)
            return true;

    return false;
}

bool hasParentSegment (const juce::String& path)
{
    // Backslashes count as separators too, so "a\..\b" is caught as well as "a/../b".
    return juce::StringArray::fromTokens (path.replaceCharacter ('\\', '/'), "/", {}).contains ("..");
}

bool isHostName (const juce::String& host)
{
    if (host.startsWithChar ('[') && host.endsWithChar (']'))
        return host.length() > 2 && host.substring (1, host.length() - 1).containsOnly ("0123456789abcdefABCDEF:.");

    return host.isNotEmpty() && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.")
           && ! host.startsWithChar ('.') && ! host.contains ("..");
}

bool isPort (const juce::String& port)
{
    // The length limit keeps getIntValue from overflowing. Shifting by one accepts 1 to 65535: "0"
    // gives -1 and is rejected, "65535" gives 65534 and passes.
    return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789")
           && juce::isPositiveAndBelow (port.getIntValue() - 1, 65535);
}
} // namespace

void FtpAccount::setServer (juce::String server)
{
    // "name:port" or "[v6 address]:port"; a bare IPv6 address holds colons of its own.
    const auto colon = server.lastIndexOfChar (':');
    // For "[::1]:21" the last colon, at index 5, follows "]", so the port is "21". For "::1" the
    // first and last colons differ, so the whole value stays the host and the port is 21.
    const bool carriesPort = server.startsWithChar ('[') ? colon > 0 && server[colon - 1] == ']'
                                                         : colon > 0 && server.indexOfChar (':') == colon;

    host = carriesPort ? server.substring (0, colon) : server;
    port = carriesPort ? server.substring (colon + 1) : juce::String ("21");
}

juce::String FtpAccount::findUnsafeValue() const
{
    if (! isHostName (host) || ! isPort (port))
        return "The FTP server address sent by the server is not valid.";

    if (hasControlCharacter (remoteDir) || hasParentSegment (remoteDir))
        return "The remote folder sent by the server is not valid.";

    if (hasControlCharacter (user) || hasControlCharacter (password))
        return "The FTP login sent by the server is not valid.";

    return {};
}

} // namespace vantrell
