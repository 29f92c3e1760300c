/*
 * Matches a JUCE string against a Boost wide-character regex through a std::wstring copy.
 */
#include "core/TextPattern.h"

namespace vantrell
{

bool matchesWhole (const juce::String& text, const boost::wregex& pattern)
{
    const std::wstring wide (text.toWideCharPointer());
    return boost::regex_match (wide, pattern);
}

} // namespace vantrell
