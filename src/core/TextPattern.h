#pragma once

#include <juce_core/juce_core.h>

#include <boost/regex.hpp>

namespace vantrell
{

/** True when the whole text matches the pattern (Perl syntax, wide characters); every input
    check of the product goes through this, so the patterns behave alike everywhere. */
bool matchesWhole (const juce::String& text, const boost::wregex& pattern);

} // namespace vantrell
