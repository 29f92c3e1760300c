/*
 * Lays out the start-up content: the presenting line, an optional studio link, the splash picture
 * and a Continue button. Every child is created in the constructor, because resized sets bounds on
 * all of them. Continue reports to this component as the button's listener, which ends the modal
 * loop of whichever window holds the dialog.
 */
#include "app/SplashDialog.h"

#include "settings/WebPages.h"
#include "style/TevranoLookAndFeel.h"

#include <BinaryData.h>

namespace vantrell
{

SplashDialog::StudioLink SplashDialog::productStudioLink()
{
    return { "Dravelin Mastering", juce::URL (webPages::masteringStudio) };
}

SplashDialog::SplashDialog (const StudioLink& studio)
{
    continueButton = std::make_unique<juce::TextButton> ("Continue");
    continueButton->setComponentID ("continueButton");
    continueButton->setTooltip ("Continue");
    addAndMakeVisible (*continueButton);
    continueButton->addListener (this);

    const auto bold15 = TevranoLookAndFeel::font (15.0f, juce::Font::bold);

    presentationLabel = std::make_unique<juce::Label> (
        "presentation", "This software is presented to you by Dravelin Mastering and Zamun Disc Manufacturing");
    presentationLabel->setFont (bold15);
    presentationLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*presentationLabel);

    studioLink = std::make_unique<juce::HyperlinkButton> (studio.name, studio.page);
    studioLink->setComponentID ("studioLink");

    // The link is always created, so resized can place it, but it is shown only when both the name
    // and the page are non-empty.
    if (studio.name.isNotEmpty() && studio.page.toString (false).isNotEmpty())
    {
        studioLink->setFont (bold15, false, juce::Justification::centred);
        addAndMakeVisible (*studioLink);
    }

    // The picture gets the page even when the link is hidden; HyperlinkImage opens nothing for a
    // URL that is not well formed.
    picture = std::make_unique<HyperlinkImage> (studio.page);
    picture->setComponentID ("picture");
    splashImage = juce::ImageCache::getFromMemory (BinaryData::splash_png, BinaryData::splash_pngSize);
    picture->setImage (splashImage);
    addAndMakeVisible (*picture);

    setSize (487, 338);
}

// The listener is removed while continueButton still exists.
SplashDialog::~SplashDialog() { continueButton->removeListener (this); }

void SplashDialog::paint (juce::Graphics& g) { g.fillAll (juce::Colours::white); }

void SplashDialog::resized()
{
    const auto w = getWidth();
    presentationLabel->setBounds (12, 9, w - 24, 24);
    studioLink->setBounds (12, 33, w - 24, 24);
    // The picture takes the image's own size and is centred; an image 463 px wide in the 487 px
    // dialog sits at x 12.
    picture->setBounds ((w - splashImage.getWidth()) / 2, 69, splashImage.getWidth(), splashImage.getHeight());
    // The 150 px button is centred: (487 - 150) / 2 = 168.
    continueButton->setBounds ((w - 150) / 2, 292, 150, 24);
}

void SplashDialog::buttonClicked (juce::Button*)
{
    // Outside a ResizableWindow the click does nothing.
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        window->exitModalState (0);
}

} // namespace vantrell
