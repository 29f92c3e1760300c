/*
 * Draws transport symbols over the look-and-feel's button background: a triangle for play, two
 * bars for pause, and twin triangles for previous and next. Each symbol is centred and scaled from
 * the button's height. A pressed or toggled-on button draws its symbol one pixel up and to the
 * left, in the "on" text colour.
 */
#include "playback/ui/TransportButton.h"

namespace vantrell
{

namespace
{
juce::Path triangle (float x1, float y1, float x2, float y2, float x3, float y3)
{
    juce::Path path;
    path.addTriangle (x1, y1, x2, y2, x3, y3);
    return path;
}

/** Two triangles pointing left (direction -1) or right (+1), their upright sides and tips at
    the given offsets from the centre. */
juce::Path twinTriangles (float cx, float cy, float r, float direction)
{
    juce::Path path;

    // Example with direction +1, r = 5 and cx = 50. The first triangle runs from its upright side
    // at 39 to its tip at 51, and the second from 49 to 61. The pair overlaps by 0.4 r and points
    // right.
    for (const auto& [upright, tip] : { std::pair { 2.2f, -0.2f }, std::pair { 0.2f, -2.2f } })
    {
        const auto base = cx - direction * upright * r;
        path.addTriangle (base, cy - r, base, cy + r, cx - direction * tip * r, cy);
    }

    return path;
}
} // namespace

TransportButton::TransportButton (SymbolKind kind) : juce::TextButton ({}, {}), symbolKind (kind) {}

void TransportButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A toggle button that is on is drawn as pressed even when the mouse is up.
    const auto drawnDown = shouldDrawButtonAsDown || (getClickingTogglesState() && getToggleState());
    const auto background = findColour (getToggleState() ? buttonOnColourId : buttonColourId);

    getLookAndFeel().drawButtonBackground (g, *this, background, shouldDrawButtonAsHighlighted, drawnDown);

    g.setColour (findColour (drawnDown ? textColourOnId : textColourOffId));

    const auto shift = drawnDown ? -1.0f : 0.0f;
    const auto cx = (float) getWidth() * 0.5f + shift;
    const auto cy = (float) getHeight() * 0.5f + shift;
    const auto h = (float) getHeight();

    switch (symbolKind)
    {
        case SymbolKind::play:
        {
            const auto r = h / 4.0f;
            g.fillPath (triangle (cx - 1.2f * r, cy - r, cx - 1.2f * r, cy + r, cx + 1.2f * r, cy));
            break;
        }
        case SymbolKind::pause:
        {
            const auto r = h / 4.0f;
            g.fillRect (juce::Rectangle<float> (cx - r, cy - 1.2f * r, 5.0f, 2.4f * r));
            g.fillRect (juce::Rectangle<float> (cx + r - 5.0f, cy - 1.2f * r, 5.0f, 2.4f * r));
            break;
        }
        case SymbolKind::previous: g.fillPath (twinTriangles (cx, cy, h / 6.0f, -1.0f)); break;
        case SymbolKind::next: g.fillPath (twinTriangles (cx, cy, h / 6.0f, 1.0f)); break;
    }
}

} // namespace vantrell
