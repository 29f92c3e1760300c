#pragma once

#include <juce_core/juce_core.h>

namespace vantrell::checksumList
{

struct Entry
{
    juce::String md5, fileName;
};

/** Reads one line of an MD5 list in the forms other tools write: 32 hexadecimal digits in
    either case, then " *" (binary) or two spaces (text) and the file name; a CR before the
    line end is ignored. The MD5 comes out in lower case. False when the line has another form
    or names anything but a plain file beside the list. Any thread. */
bool parseLine (const juce::String& line, Entry& entry);

} // namespace vantrell::checksumList
