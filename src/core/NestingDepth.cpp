#include "core/NestingDepth.h"

#include <cstring>

namespace vantrell::nestingDepth
{

bool jsonWithin (const juce::String& text, int maxLevels)
{
    auto depth = 0;
    auto inString = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (c == '\\')
            {
                ++p;

                if (p.isEmpty())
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
    auto p = text.getCharPointer();

    // Skips past the end marker; false when the document ends first.
    const auto skipPast = [&p] (const char* end) {
        const auto at = p.indexOf (juce::CharPointer_ASCII (end));

        if (at < 0)
            return false;

        p += at + (int) std::strlen (end);
        return true;
    };

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        const auto startsWith = [p] (const char* prefix) {
            auto q = p;

            for (; *prefix != 0; ++prefix, ++q)
                if (*q != (juce::juce_wchar) (unsigned char) *prefix)
                    return false;

            return true;
        };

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
            const auto end = p.indexOf ((juce::juce_wchar) '>');
            const auto selfClosing = end > 0 && p[end - 1] == '/';

            if (! selfClosing && ++depth > maxLevels)
                return false;

            if (end < 0)
                break;

            p += end + 1;
        }
    }

    return true;
}

} // namespace vantrell::nestingDepth
