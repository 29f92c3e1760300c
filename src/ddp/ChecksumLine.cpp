#include "ddp/ChecksumLine.h"

namespace vantrell::checksumList
{

bool parseLine (const juce::String& line, Entry& entry)
{
    const auto text = line.trimCharactersAtEnd ("\r\n");
    const auto md5 = text.substring (0, 32);
    const auto separator = text.substring (32, 34);
    const auto name = text.substring (34);

    // A name that is not a plain file name beside the list would point elsewhere.
    if (md5.length() != 32 || ! md5.containsOnly ("0123456789abcdefABCDEF") || (separator != " *" && separator != "  ")
        || name.isEmpty() || name.containsAnyOf ("/\\") || name == "." || name == "..")
        return false;

    entry = { md5.toLowerCase(), name };
    return true;
}

} // namespace vantrell::checksumList
