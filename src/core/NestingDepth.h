#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/**
    The library's JSON and XML parsers descend recursively, so a document nested deeply enough
    overflows the stack. These scans bound the depth before a document is parsed; they count
    generously (an opening counts even in a place the parser would refuse), so a document they
    pass is never nested deeper than they say. Any thread.
*/
namespace nestingDepth
{
/** The documents this product reads nest a few levels deep; this leaves ample room. */
constexpr int maxDepth = 64;

/** True when no array or object of the JSON text lies more than maxLevels deep. Brackets in
    strings do not count. */
bool jsonWithin (const juce::String& text, int maxLevels = maxDepth);

/** True when no element of the XML text lies more than maxLevels deep. Markup in comments,
    CDATA sections and processing instructions does not count. */
bool xmlWithin (const juce::String& text, int maxLevels = maxDepth);
} // namespace nestingDepth

} // namespace vantrell
