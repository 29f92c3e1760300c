/*
 * Checks the text rules against fixed tables: the EAN check digit of twelve digits, MCN text, the
 * ISRC layout and the CD-Text string limit. Each loop streams its input into the failure message,
 * so a failing row is named.
 */
#include "project/TextRules.h"

#include <gtest/gtest.h>

namespace vantrell
{

TEST (TextRules, CheckDigitOfPublishedCodes)
{
    // Codes printed on real products and in the GS1 and ISBN documentation.
    const std::pair<const char*, int> cases[] = {
        { "400638133393", 1 },                        // 4006381333931
        { "978030640615", 7 },                        // ISBN 978-0-306-40615-7
        { "590123412345", 7 },                        // GS1 example 5901234123457
        { "001234567890", 5 },                        // UPC-A 012345678905
        { "000000000000", 0 }, { "123456789012", 8 }, // 1234567890128
    };

    // eanCheckDigit takes the twelve leading digits and returns the thirteenth.
    for (auto& [digits, expected] : cases)
        EXPECT_EQ (eanCheckDigit (digits), expected) << digits;
}

TEST (TextRules, McnTextIsEmptyOrGroupsOfThirteenDigits)
{
    // isMcnText accepts empty text or whole 13-digit groups, so 26 digits pass while 12 and 14
    // fail, as do letters and spaces.
    const std::pair<juce::String, bool> cases[] = {
        { "", true },
        { "4006381333931", true },
        { "40063813339314006381333931", true },
        { "400638133393", false },
        { "40063813339312", false },
        { "400638133393a", false },
        { " 4006381333931", false },
    };

    for (auto& [text, expected] : cases)
        EXPECT_EQ (isMcnText (text), expected) << text;

    // mcnDigits drops the hyphens and keeps the digits in order.
    EXPECT_EQ (mcnDigits ("400-638-133-3931"), "4006381333931");
}

TEST (TextRules, IsrcIsCountryRegistrantYearAndNumber)
{
    // A valid code is two uppercase letters, three uppercase letters or digits, then seven digits;
    // lower case, separators, spaces and wrong lengths fail.
    const std::pair<juce::String, bool> cases[] = {
        { "DEA123400001", true },  { "USRC17607839", true },   { "GB0A09912345", true },     { "", false },
        { "dea123400001", false }, { "D1A123400001", false },  { "DEa123400001", false },    { "DEA12340000A", false },
        { "DEA12340000", false },  { "DEA1234000012", false }, { "DE-A12-34-00001", false }, { " DEA123400001", false },
    };

    for (auto& [text, expected] : cases)
        EXPECT_EQ (isIsrc (text), expected) << text;
}

TEST (TextRules, CDTextStringsArePrintableLatin1UpTo160Characters)
{
    // 160 characters is the inclusive limit; tab, newline, 0x7f and 0x9f fail while 0xa0 passes.
    const std::pair<juce::String, bool> cases[] = {
        { "", true },
        { juce::String::repeatedString ("a", 160), true },
        { juce::String::repeatedString ("a", 161), false },
        { "Tab\there", false },
        { "Line\nbreak", false },
        { juce::String::charToString (0x7f), false },
        { juce::String::charToString (0x9f), false },
        { juce::String::charToString (0xa0), true },
        { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc3\xbf")), true },
        { juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac")), false }, // the euro sign
        { " ~", true },
    };

    for (auto& [text, expected] : cases)
        EXPECT_EQ (isCDTextString (text), expected) << text;
}

} // namespace vantrell
