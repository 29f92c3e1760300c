/*
 * Builds the About box: six text rows stacked in the right half, and the about picture on white in
 * the left half. The constructor creates every label and the link before calling setSize, because
 * setSize runs resized, which uses all six without checks. The year in the notice of rights is
 * read from the clock once, when the dialog is made.
 */
#include "app/AboutDialog.h"

#include "core/AppInfo.h"
#include "settings/WebPages.h"
#include "style/TevranoLookAndFeel.h"

#include <BinaryData.h>

namespace vantrell
{

namespace
{
// Gives the label the same name and component ID, a 15-point font in the given style, and makes it
// visible in parent. The caller keeps ownership.
std::unique_ptr<juce::Label> makeLabel (juce::Component& parent, const juce::String& id, const juce::String& text,
                                        int fontStyle)
{
    auto label = std::make_unique<juce::Label> (id, text);
    label->setComponentID (id);
    label->setFont (juce::Font (15.0f, fontStyle));
    parent.addAndMakeVisible (*label);
    return label;
}
} // namespace

AboutDialog::AboutDialog()
{
    const auto year = juce::String (juce::Time::getCurrentTime().getYear());

    versionLabel = makeLabel (*this, "version", juce::String (appName) + " Version " + appVersion, juce::Font::plain);
    rightsLabel = makeLabel (*this, "rights",
                             juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + year
                                 + " Tevrano Audio Engineering. All rights reserved.",
                             juce::Font::plain);

    makerLink = std::make_unique<juce::HyperlinkButton> ("Tevrano Audio Engineering", juce::URL (webPages::maker));
    makerLink->setComponentID ("maker");
    makerLink->setFont (TevranoLookAndFeel::font (15.0f), false, juce::Justification::centredLeft);
    addAndMakeVisible (*makerLink);

    nameLabel = makeLabel (*this, "name", appName, juce::Font::bold);
    poweredByLabel = makeLabel (*this, "poweredBy", "powered by", juce::Font::bold);
    productLineLabel = makeLabel (*this, "productLine", "Professional Mastering Software", juce::Font::bold);

    aboutImage = juce::ImageCache::getFromMemory (BinaryData::about_png, BinaryData::about_pngSize);

    setSize (680, 282);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    // The picture sits 24 px from the left edge and is centred vertically in the dialog's height.
    g.drawImageAt (aboutImage, 24, (getHeight() - aboutImage.getHeight()) / 2);
}

void AboutDialog::resized()
{
    // At 680 px wide the rows start at x 352 and are 316 px wide. Each is 24 px high, at 32 px
    // steps from y 24, except for a 48 px step before the name row, so the last row ends at y 224.
    const auto x = getWidth() / 2 + 12;
    const auto width = getWidth() / 2 - 24;

    versionLabel->setBounds (x, 24, width, 24);
    rightsLabel->setBounds (x, 56, width, 24);
    nameLabel->setBounds (x, 104, width, 24);
    poweredByLabel->setBounds (x, 136, width, 24);
    makerLink->setBounds (x, 168, width, 24);
    productLineLabel->setBounds (x, 200, width, 24);
}

} // namespace vantrell
