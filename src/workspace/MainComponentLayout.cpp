#include "workspace/MainComponent.h"

namespace vantrell
{

namespace
{
int textWidth (juce::Label& label, const juce::String& text)
{
    return juce::roundToInt (label.getLookAndFeel().getLabelFont (label).getStringWidthFloat (text) + 0.5f);
}
} // namespace

WorkspaceLayout MainComponent::computeLayout() const
{
    WorkspaceLayout::Input input;
    input.width = getWidth();
    input.height = getHeight();
    input.topOffset = getY();
    input.poweredByTextWidth = textWidth (*poweredByLabel, poweredByLabel->getText());
    input.infoLinkTextWidth = textWidth (*poweredByLabel, infoLink->getButtonText());
    input.optionalTextWidth = textWidth (*optionalLabel, optionalLabel->getText());
    return WorkspaceLayout::compute (input);
}

void MainComponent::resized()
{
    const auto layout = computeLayout();

    startButton->setBounds (layout.startButton);
    burnButton->setBounds (layout.burnButton);
    uploadButton->setBounds (layout.uploadButton);

    headerFields->setBounds (layout);
    totalLengthLabel->setBounds (layout.totalLengthLabel);

    poweredByLabel->setBounds (layout.poweredByLabel);
    infoLink->setBounds (layout.infoLink);
    optionalLabel->setBounds (layout.optionalLabel);
    grid->setBounds (layout.grid);
}

void MainComponent::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xffd2d2d2), 0.0f, 0.0f, juce::Colour (0xffb1b1b1), 0.0f, h, false));
    g.fillAll();

    // An engraved frame in the two-pixel border the grid leaves around its table: dark above
    // and to the left, light below and to the right.
    const auto gridBounds = computeLayout().grid;
    const auto gw = gridBounds.getWidth();
    const auto gh = gridBounds.getHeight();

    g.setColour (juce::Colour (0xff999999));
    g.fillRect (1, 1, 1, gh - 2); // x = 1, y = 1 .. h - 2
    g.fillRect (1, 1, gw - 2, 1); // y = 1, x = 1 .. g - 2

    g.setColour (juce::Colours::white);
    g.fillRect (2, gh - 2, gw - 4, 1); // y = h - 2, x = 2 .. g - 3
    g.fillRect (gw - 2, 2, 1, gh - 4); // x = g - 2, y = 2 .. h - 3
}

} // namespace vantrell
