/*
 * Paints the label itself instead of through the look-and-feel. It draws a vertical gradient from
 * a darker to a brighter list-box colour, then the text fitted on one line inside the border, then
 * an outline. Last come one-pixel light and shadow lines just inside that outline.
 */
#include "playback/ui/PositionLabel.h"

namespace vantrell
{

PositionLabel::PositionLabel() : juce::Label ("positionLabel", "00:00") {}

void PositionLabel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto listBox = getLookAndFeel().findColour (juce::ListBox::backgroundColourId);

    g.setGradientFill (juce::ColourGradient (listBox.darker (0.5f), 0.0f, 0.0f, listBox.brighter (1.0f), 0.0f,
                                             (float) bounds.getHeight(), false));
    g.fillRect (bounds);

    g.setColour (findColour (textColourId));
    g.setFont (getFont());
    g.drawFittedText (getText(), getBorderSize().subtractedFrom (bounds), getJustificationType(), 1, 1.0f);

    g.setColour (findColour (outlineColourId));
    g.drawRect (bounds, 1);

    // Light falls from above: highlights along the inner top and left edges.
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.fillRect (1, 1, bounds.getWidth() - 2, 1);
    g.fillRect (1, 1, 1, bounds.getHeight() - 2);

    // This is a faint list-box-coloured line along the inner bottom edge, one pixel above the
    // outline, as the shadow opposite the highlights.
    g.setColour (listBox.withAlpha (0.3f));
    g.fillRect (1, bounds.getHeight() - 2, bounds.getWidth() - 2, 1);
}

} // namespace vantrell
