#include "style/TevranoLookAndFeel.h"

#include <gtest/gtest.h>

namespace vantrell::test
{

TEST (TevranoLookAndFeel, ColourScheme)
{
    auto& look = *TevranoLookAndFeel::getInstance();

    // Ids and values as the product's colour table has them; the derived colours worked out by
    // hand (darker(a): channel / (1 + a); brighter(a): 255 - (255 - c) / (1 + a); truncated).
    const std::pair<int, juce::uint32> table[] = {
        { 0x1000600, 0xff000000 }, { 0x1000700, 0xffffffff }, { 0x1000800, 0xffffffff }, { 0x1000900, 0xff3875d7 },
        { 0x1006501, 0xff3c3c3c },                            // 0xff545454 darker (0.4): 84 / 1.4 = 60
        { 0x1000103, 0xffffffff }, { 0x1000102, 0xb2ffffff }, // alpha 255 * 0.7f: just under 178.5, so 178
        { 0x1000100, 0xff285399 },                            // 0xff3875d7 darker (0.4): 40, 83, 153
        { 0x1000101, 0xff5f90df },                            // 0xff3875d7 brighter (0.25): 95.8, 144.6, 223 truncated
        { 0x1000201, 0xff545454 }, { 0x1000205, 0xffa0a0a0 }, { 0x1000207, 0xb2ffffff }, { 0x1000200, 0xffffffff },
        { 0x1000206, 0xff4682b4 }, { 0x1000203, 0xffffffff }, { 0x1000202, 0xff3875d7 }, { 0x1001800, 0xffededed },
        { 0x1001810, 0xff000000 }, { 0x1001820, 0xff666666 }, { 0x1001300, 0xff285399 }, { 0x1001310, 0x7fffffff },
        { 0x1001311, 0xffffffff }, { 0x1001900, 0xffffffff }, { 0x1001a00, 0xffaaaaee }, { 0x1000a00, 0xff545454 },
        { 0x1000b00, 0xffffffff }, { 0x1000e00, 0xff285399 }, { 0x1000281, 0xff3c3c3c }, { 0x1000280, 0x00000000 },
        { 0x1002800, 0xffd4d4ff }, // 0xffaaaaff brighter (1.0): 255 - 85 / 2 = 212.5
        { 0x1002810, 0xb2808080 }, { 0x1002820, 0xff000000 },
    };

    for (auto& [id, argb] : table)
        EXPECT_EQ (look.findColour (id).getARGB(), argb) << std::hex << id;

    EXPECT_EQ (look.findColour (0x1001700), look.findColour (0x1000c00));
}

TEST (TevranoLookAndFeel, SourceSansProResolvesToTheEmbeddedFaces)
{
    auto& look = *TevranoLookAndFeel::getInstance();

    const std::pair<int, const char*> styles[] = {
        { juce::Font::plain, "Regular" },
        { juce::Font::italic, "Italic" },
        { juce::Font::bold, "Bold" },
        { juce::Font::bold | juce::Font::italic, "Bold Italic" },
    };

    for (auto& [flags, style] : styles)
    {
        const auto face = look.getTypefaceForFont (juce::Font ("Source Sans Pro", 18.0f, flags));
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), "Source Sans 3") << style;
        EXPECT_EQ (face->getStyle(), style);
    }

    // Other families keep the system's lookup.
    const auto other = look.getTypefaceForFont (juce::Font ("DejaVu Sans", 18.0f, juce::Font::plain));
    ASSERT_NE (other, nullptr);
    EXPECT_NE (other->getName(), "Source Sans 3");

    // Fonts built while the look is installed measure with the embedded faces.
    TevranoLookAndFeel::install();
    EXPECT_EQ (TevranoLookAndFeel::font (18.0f).getTypefacePtr()->getName(), "Source Sans 3");
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (TevranoLookAndFeel, ThreeDistinctAlertIcons)
{
    auto& look = *TevranoLookAndFeel::getInstance();
    const auto question = look.getAlertIcon (juce::MessageBoxIconType::QuestionIcon);
    const auto info = look.getAlertIcon (juce::MessageBoxIconType::InfoIcon);
    const auto warning = look.getAlertIcon (juce::MessageBoxIconType::WarningIcon);

    for (auto* icon : { &question, &info, &warning })
    {
        EXPECT_EQ (icon->getWidth(), 70);
        EXPECT_EQ (icon->getHeight(), 70);
        EXPECT_GT (icon->getPixelAt (35, 50).getAlpha(), 200); // drawn, not empty
    }

    // The same spot differs between any two of them.
    EXPECT_NE (question.getPixelAt (20, 60), warning.getPixelAt (20, 60));
    EXPECT_NE (question.getPixelAt (35, 20), info.getPixelAt (35, 20));
    EXPECT_FALSE (look.getAlertIcon (juce::MessageBoxIconType::NoIcon).isValid());
}

} // namespace vantrell::test
