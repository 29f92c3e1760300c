/*
 * Checks the splash and about panels on their own, without an application. The checks cover exact
 * panel and child bounds, texts, fonts, link targets and a few rendered pixels, and that the
 * splash's Continue button ends a host window's modal state. Children are found by component ID
 * or, for labels, by their exact text.
 */
#include "app/AboutDialog.h"
#include "app/HyperlinkImage.h"
#include "app/SplashDialog.h"
#include "app/SplashDialogWindow.h"
#include "gui_support/GuiTestSupport.h"
#include "style/TevranoLookAndFeel.h"

namespace vantrell::test
{

namespace
{
// Looks at direct children only and returns the first label whose text matches exactly, or null.
juce::Label* labelWithText (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == text)
            return label;

    return nullptr;
}
} // namespace

TEST (SplashDialog, ShowsItsTextsLinkAndPictureInPlace)
{
    SplashDialog splash;
    EXPECT_EQ (splash.getWidth(), 487);
    EXPECT_EQ (splash.getHeight(), 338);

    auto* label = labelWithText (splash, "This software is presented to you by Dravelin Mastering and Zamun Disc "
                                         "Manufacturing");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (12, 9, 463, 24));
    EXPECT_TRUE (label->getFont().isBold());

    auto& link = findChild<juce::HyperlinkButton> (splash, "studioLink");
    EXPECT_TRUE (link.isVisible());
    EXPECT_EQ (link.getButtonText(), "Dravelin Mastering");
    // Only the scheme and the end of the link are checked, not the host.
    EXPECT_TRUE (link.getURL().toString (false).endsWith ("/services/mastering.asp"));
    EXPECT_TRUE (link.getURL().toString (false).startsWith ("https://"));
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (12, 33, 463, 24));

    auto& picture = findChild<HyperlinkImage> (splash, "picture");
    // Horizontally centred: (487 - 300) / 2 = 93.5, rounded down to 93.
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (93, 69, 300, 200));
    EXPECT_EQ (picture.getImage().getWidth(), 300);
    EXPECT_EQ (picture.getImage().getHeight(), 200);
    // The picture links to the same place as the text link and shows that address as its tooltip.
    EXPECT_EQ (picture.getURL(), link.getURL());
    EXPECT_EQ (picture.getTooltip(), link.getURL().toString (false));

    auto& button = findChild<juce::TextButton> (splash, "continueButton");
    EXPECT_EQ (button.getButtonText(), "Continue");
    EXPECT_EQ (button.getTooltip(), "Continue");
    // Also centred: (487 - 150) / 2 = 168.5, giving 168.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (168, 292, 150, 24));

    EXPECT_EQ (pixelOf (splash, 3, 3), juce::Colours::white);
}

TEST (SplashDialog, LeavesTheLinkOutWithoutANameOrAddress)
{
    // Each case lacks either the name or the address, and either gap alone drops the link while
    // the picture and the label stay.
    const SplashDialog::StudioLink cases[] = {
        { "", juce::URL ("https://studio.example/page") },
        { "Studio", juce::URL() },
    };

    for (auto& studio : cases)
    {
        SplashDialog splash (studio);
        EXPECT_EQ (splash.findChildWithID ("studioLink"), nullptr);
        EXPECT_TRUE (findChild<HyperlinkImage> (splash, "picture").isVisible());
        EXPECT_NE (labelWithText (splash, "This software is presented to you by Dravelin Mastering and Zamun Disc "
                                          "Manufacturing"),
                   nullptr);
    }
}

TEST (SplashDialog, ContinueEndsTheWindowsModalState)
{
    SplashDialog splash;
    SplashDialogWindow window;
    window.centreWithSize (487, 338);
    // Non-owned because the panel is a local declared before the window; it must not be deleted by
    // the window, and it outlives it.
    window.setContentNonOwned (&splash, true);
    window.setVisible (true);
    // Modal without taking keyboard focus.
    window.enterModalState (false);
    EXPECT_TRUE (window.isCurrentlyModal());
    EXPECT_EQ (window.getName(), "Zamun Vantrell App");

    findChild<juce::TextButton> (splash, "continueButton").triggerClick();
    // The modal state ends asynchronously after the click, so messages are pumped until it has.
    EXPECT_TRUE (pumpUntil ([&] { return ! window.isCurrentlyModal(); }));
}

TEST (AboutDialog, ShowsNameVersionYearAndMaker)
{
    AboutDialog about;
    EXPECT_EQ (about.getWidth(), 680);
    EXPECT_EQ (about.getHeight(), 282);

    // Read from the clock so the check follows the year it runs in.
    const auto year = juce::String (juce::Time::getCurrentTime().getYear());
    const std::tuple<const char*, int, bool> lines[] = {
        // component, y, bold
        { "version", 24, false },   { "rights", 56, false },      { "name", 104, true },
        { "poweredBy", 136, true }, { "productLine", 200, true },
    };

    for (auto& [id, y, bold] : lines)
    {
        auto& label = findChild<juce::Label> (about, id);
        // All five labels share x 352 and width 316 and differ only in y and weight.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (352, y, 316, 24)) << id;
        EXPECT_EQ (label.getFont().isBold(), bold) << id;
        EXPECT_EQ (label.getFont().getHeight(), 15.0f) << id;
    }

    EXPECT_EQ (findChild<juce::Label> (about, "version").getText(), "Zamun Vantrell App Version 3.0.2.0");
    EXPECT_TRUE (findChild<juce::Label> (about, "rights").getText().contains (year));
    EXPECT_EQ (findChild<juce::Label> (about, "name").getText(), "Zamun Vantrell App");
    EXPECT_EQ (findChild<juce::Label> (about, "poweredBy").getText(), "powered by");
    EXPECT_EQ (findChild<juce::Label> (about, "productLine").getText(), "Professional Mastering Software");

    auto& maker = findChild<juce::HyperlinkButton> (about, "maker");
    EXPECT_EQ (maker.getButtonText(), "Tevrano Audio Engineering");
    EXPECT_TRUE (maker.getURL().toString (false).startsWith ("http://"));
    EXPECT_TRUE (maker.getURL().toString (false).endsWith ("/zamun"));
    // Sits at y 168, between poweredBy at 136 and productLine at 200, on the same 32-pixel step.
    EXPECT_EQ (maker.getBounds(), juce::Rectangle<int> (352, 168, 316, 24));

    // The picture sits at (24, 41), unscaled, on white.
    EXPECT_EQ (pixelOf (about, 10, 10), juce::Colours::white);
    // (174, 141) is 150 and 100 in from the picture's corner and must not be white; 2 pixels above
    // its top edge must be white.
    EXPECT_NE (pixelOf (about, 24 + 150, 41 + 100), juce::Colours::white);
    EXPECT_EQ (pixelOf (about, 24 + 150, 41 - 2), juce::Colours::white);
}

} // namespace vantrell::test
