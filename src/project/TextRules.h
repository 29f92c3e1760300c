#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/** One printable ISO 8859-1 character (0x20-0x7E or 0xA0-0xFF): what CD-Text can carry. */
constexpr bool isIso88591Character (juce::juce_wchar c) noexcept
{
    return (c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff);
}

/** The CD-Text character test: every character is printable ISO 8859-1. */
bool isIso88591Text (const juce::String& text);

/** A disc or track CD-Text string: at most 160 characters, all printable ISO 8859-1. */
bool isCDTextString (const juce::String& text);

/** The MCN as it is stored: the text without its dashes. */
juce::String mcnDigits (const juce::String& text);

/** A dash-free MCN field text that may be committed: empty, or 13 digits (or a multiple of 13). */
bool isMcnText (const juce::String& digits);

/** An ISRC as it is stored, CCXXXYYNNNNN: a country code of two uppercase letters, a registrant
    code of three uppercase letters or digits, then the year's last two digits and five digits. */
bool isIsrc (const juce::String& text);

/** The EAN-13 check digit of twelve digits: positions 2, 4, ... 12 weigh 3, the others 1. */
int eanCheckDigit (const juce::String& twelveDigits);

} // namespace vantrell
