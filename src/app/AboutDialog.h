#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/** The content of the "About" box: name, version, the notice of rights with the current year,
    the maker and its link, and the about picture. Message thread. */
class AboutDialog final : public juce::Component
{
public:
    AboutDialog();
    ~AboutDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<juce::Label> versionLabel;        // A
    std::unique_ptr<juce::Label> rightsLabel;         // B
    std::unique_ptr<juce::HyperlinkButton> makerLink; // C
    std::unique_ptr<juce::Label> nameLabel;           // D
    std::unique_ptr<juce::Label> poweredByLabel;      // E
    std::unique_ptr<juce::Label> productLineLabel;    // F
    juce::Image aboutImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};

} // namespace vantrell
