/*
 * Text checks for CD-Text, MCN and ISRC entries, built on whole-string regular expressions and the
 * printable ISO 8859-1 character test, plus the EAN-13 check digit.
 */
#include "project/TextRules.h"

#include "core/TextPattern.h"

namespace vantrell
{

bool isIso88591Text (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isIso88591Character (*p))
            return false;

    return true;
}

bool isCDTextString (const juce::String& text)
{
    // This bounds only the length; the character set is tested separately, and both must hold.
    static const boost::wregex atMost160 (L"^.{0,160}$");
    return matchesWhole (text, atMost160) && isIso88591Text (text);
}

juce::String mcnDigits (const juce::String& text) { return text.removeCharacters ("-"); }

bool isMcnText (const juce::String& digits)
{
    // An empty text matches zero groups, so clearing the field passes; 26 digits pass as two
    // groups.
    static const boost::wregex groupsOf13 (L"^([0-9]{13})*$");
    return matchesWhole (digits, groupsOf13);
}

bool isIsrc (const juce::String& text)
{
    static const boost::wregex ccxxxyynnnnn (
        L"^[A-Z][A-Z][A-Z0-9][A-Z0-9][A-Z0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$");
    return matchesWhole (text, ccxxxyynnnnn);
}

int eanCheckDigit (const juce::String& twelveDigits)
{
    jassert (twelveDigits.length() == 12 && twelveDigits.containsOnly ("0123456789"));

    int sum = 0;

    // Example: "000000000001" gives 1 × 3 = 3 at index 11, so the result is 10 - 3 = 7. A sum
    // ending in 0 gives 0.
    for (int i = 0; i < 12; ++i)
        sum += (twelveDigits[i] - '0') * (i % 2 == 1 ? 3 : 1);

    const auto m = sum % 10;
    return m == 0 ? 0 : 10 - m;
}

} // namespace vantrell
