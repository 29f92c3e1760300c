/*
 * Formats a signed frame count as mm:ss:ff. It parses either a bare frame count or a time code
 * with exactly two digits per part.
 */
#include "project/CDDuration.h"

#include "core/TextPattern.h"

namespace vantrell
{

juce::String CDDuration::toString() const
{
    return juce::String::formatted ("%02d:%02d:%02d", getMinutes(), getSeconds(), getFrames());
}

bool CDDuration::parse (const juce::String& text, CDDuration& result)
{
    static const boost::wregex framesOnly (L"^[0-9]*$");
    static const boost::wregex timeCode (L"^[0-9][0-9]:[0-5][0-9]:[0-7][0-9]$");

    if (matchesWhole (text, framesOnly))
    {
        result = CDDuration (text.getIntValue());
        return true;
    }

    if (matchesWhole (text, timeCode))
    {
        const auto part = [&text] (int start) { return text.substring (start, start + 2).getIntValue(); };
        // The parts sit at fixed positions 0, 3 and 6. For example, "02:10:05" gives (2 * 60 + 10)
        // * 75 + 5 = 9755 frames.
        result = CDDuration ((part (0) * 60 + part (3)) * cd::framesPerSecond + part (6));
        return true;
    }

    result = CDDuration();
    return false;
}

} // namespace vantrell
