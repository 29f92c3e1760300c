#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/** A picture that opens a web page when clicked; the address is its tooltip. Message thread. */
class HyperlinkImage final : public juce::ImageComponent
{
public:
    explicit HyperlinkImage (const juce::URL& target);

    /** Opens the page in the default browser when the address is well formed. */
    void mouseDown (const juce::MouseEvent&) override;

    const juce::URL& getURL() const noexcept { return url; }

private:
    juce::URL url;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HyperlinkImage)
};

} // namespace vantrell
