#include "core/NestingDepth.h"

#include <cstring>

namespace vantrell::nestingDepth
{

bool jsonWithin (const juce::String& text, int maxLevels)
{
    // Byte by byte: every character that matters is ASCII, and bytes of other characters never
    // equal one, so text that is not valid UTF-8 is scanned safely too.
    auto depth = 0;
    auto inString = false;

    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (c == '\\')
            {
                if (*++p == 0)
                    break;
            }
            else if (c == '"')
            {
                inString = false;
            }
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxLevels)
                return false;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }

    return true;
}

bool xmlWithin (const juce::String& text, int maxLevels)
{
    auto depth = 0;
    const auto* p = text.toRawUTF8();

    // Skips past the end marker; false when the document ends first.
    const auto skipPast = [&p] (const char* end) {
        const auto* found = std::strstr (p, end);

        if (found == nullptr)
            return false;

        p = found + std::strlen (end);
        return true;
    };

    const auto startsWith = [&p] (const char* prefix) { return std::strncmp (p, prefix, std::strlen (prefix)) == 0; };

    while (*p != 0)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith ("<!--"))
        {
            if (! skipPast ("-->"))
                break;
        }
        else if (startsWith ("<![CDATA["))
        {
            if (! skipPast ("]]>"))
                break;
        }
        else if (startsWith ("<?"))
        {
            if (! skipPast ("?>"))
                break;
        }
        else if (startsWith ("</"))
        {
            depth = juce::jmax (0, depth - 1);
            ++p;
        }
        else if (startsWith ("<!"))
        {
            ++p;
        }
        else
        {
            // An opening tag; one that closes itself ("/>") does not stay open.
            const auto* end = std::strchr (p, '>');
            const auto selfClosing = end != nullptr && end > p && end[-1] == '/';

            if (! selfClosing && ++depth > maxLevels)
                return false;

            if (end == nullptr)
                break;

            p = end + 1;
        }
    }

    return true;
}

} // namespace vantrell::nestingDepth
