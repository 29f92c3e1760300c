/*
 * Checks CDDuration as a count of CD frames at 75 per second: formatted as MM:SS:FF, parsed from a
 * bare frame count or a strict two-digit time code, and added or subtracted without clamping.
 */
#include "project/CDDuration.h"

#include <gtest/gtest.h>

using vantrell::CDDuration;

// 4653 = 1 * 4500 + 2 * 75 + 3 gives "01:02:03"; minutes are not capped at two digits.
TEST (CDDuration, FormatsMinutesSecondsFrames)
{
    const struct
    {
        int frames;
        const char* text;
    } cases[] = {
        { 0, "00:00:00" },           { 4499, "00:59:74" }, { 4500, "01:00:00" },
        { 100 * 4500, "100:00:00" }, { 4653, "01:02:03" },
    };

    for (auto& c : cases)
        EXPECT_EQ (CDDuration (c.frames).toString(), juce::String (c.text)) << c.frames;
}

TEST (CDDuration, ParsesFrameCountsAndTimeCodes)
{
    const struct
    {
        const char* text;
        bool ok;
        int frames;
    } cases[] = {
        { "150", true, 150 },
        { "", true, 0 },
        { "02:00:00", true, 9000 },
        { "00:00:79", true, 79 },
        { "99:59:74", true, 99 * 4500 + 59 * 75 + 74 },
        { "00:60:00", false, 0 },
        { "2:00:00", false, 0 },
        { " 02:00:00", false, 0 },
        { "02:00:00 ", false, 0 },
        { "00:00:80", false, 0 },
        { "-5", false, 0 },
        { "1a", false, 0 },
    };

    for (auto& c : cases)
    {
        // The result starts at 12345, so the expected 0 on each rejected text shows that a failed
        // parse also clears it.
        CDDuration result (12345);
        EXPECT_EQ (CDDuration::parse (c.text, result), c.ok) << '"' << c.text << '"';
        EXPECT_EQ (result.getTotalFrames(), c.frames) << '"' << c.text << '"';
    }
}

TEST (CDDuration, ArithmeticIsUnclamped)
{
    EXPECT_EQ (CDDuration (1, 2, 3).getTotalFrames(), 4653);

    const auto negative = CDDuration (10) - CDDuration (25);
    EXPECT_EQ (negative.getTotalFrames(), -15);
    // A negative total keeps its sign in the frames part too.
    EXPECT_EQ (negative.getFrames(), -15);

    CDDuration value (100);
    const auto copy = value += CDDuration (50);
    EXPECT_EQ (value.getTotalFrames(), 150);
    EXPECT_EQ (copy.getTotalFrames(), 150);
    value -= CDDuration (200);
    EXPECT_EQ (value.getTotalFrames(), -50);
    EXPECT_EQ ((CDDuration (4500) + CDDuration (75)).toString(), juce::String ("01:01:00"));
}
