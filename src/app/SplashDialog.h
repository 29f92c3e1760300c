#pragma once

#include "app/HyperlinkImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    The content of the start-up window: who presents the software, a link to the mastering
    studio, its picture and "Continue", which ends the enclosing window's modal state.
    Lives only during start-up, on the message thread.
*/
class SplashDialog final : public juce::Component, private juce::Button::Listener
{
public:
    /** The studio's name and page; the link is left out when either is empty. */
    struct StudioLink
    {
        juce::String name;
        juce::URL page;
    };

    /** The studio link of the product. */
    static StudioLink productStudioLink();

    explicit SplashDialog (const StudioLink& studio = productStudioLink());
    ~SplashDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<juce::Label> presentationLabel;
    std::unique_ptr<juce::HyperlinkButton> studioLink;
    std::unique_ptr<HyperlinkImage> picture;
    juce::Image splashImage;
    std::unique_ptr<juce::TextButton> continueButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SplashDialog)
};

} // namespace vantrell
