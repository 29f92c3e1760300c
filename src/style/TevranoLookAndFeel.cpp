/*
 * Gives the application its own look on top of JUCE's V2 look. The constructor loads four embedded
 * faces of one family, sets the colour scheme, then draws the three alert icons once with the bold
 * face. Text everywhere asks for that family by name through font(), and getTypefaceForFont maps
 * the bold and italic flags onto the matching embedded face. That mapping only takes effect once
 * install has made the singleton the default look and cleared the typeface cache. Alert boxes take
 * their picture from getAlertIcon and move their text right to make room for it, and most
 * overrides halve alpha for disabled components.
 */
#include "style/TevranoLookAndFeel.h"

#include <BinaryData.h>

namespace vantrell
{

// Defines the instance storage and getInstance that pair with the header's declaration; the
// instance is made on the first getInstance call, which install makes.
JUCE_IMPLEMENT_SINGLETON (TevranoLookAndFeel)

namespace
{
constexpr juce::uint32 accentBlue = 0xff3875d7;
constexpr juce::uint32 menuBarTop = 0xff414141;
constexpr juce::uint32 menuBarBottom = 0xff5d5d5d;
// Side of the square alert picture in pixels; drawAlertBox also uses it to work out how far the
// text moves right.
constexpr int alertIconSize = 70;
// Gap between the alert box's top-left corner and its icon; it is counted on both sides of the
// icon, so the text moves right by 70 + 2 × 5 = 80 pixels.
constexpr int alertIconInset = 5;

// Makes a typeface from font data held in memory; getTypefaceForFont checks each result for null
// and falls back to the V2 lookup if any of the four is missing.
juce::Typeface::Ptr embeddedFace (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

/** A round badge with one character, or a warning triangle, drawn once into a 70 x 70 picture
    so that alert boxes show the same icon at every size. */
juce::Image drawAlertIcon (juce::MessageBoxIconType type, juce::Typeface::Ptr glyphFace)
{
    // Transparent ARGB picture, so anything outside the badge or triangle stays see-through on the
    // alert's background.
    juce::Image image (juce::Image::ARGB, alertIconSize, alertIconSize, true);
    juce::Graphics g (image);
    // The 70 × 70 square less 3 pixels per side gives a 64 × 64 shape at (3, 3), leaving room for
    // the 1.5-pixel outline stroke.
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) alertIconSize, (float) alertIconSize).reduced (3.0f);

    juce::Path shape;
    juce::Colour fill, glyphColour;
    juce::String glyph;
    auto glyphArea = area;

    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        shape.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                           area.getBottom());
        // Rounding the triangle's corners with a 6-pixel radius keeps its points from looking
        // sharp against the round badges.
        shape = shape.createPathWithRoundedCorners (6.0f);
        fill = juce::Colour (0xfff2a81d);
        glyphColour = juce::Colour (0xff2b2b2b);
        glyph = "!";
        // The glyph area loses its top quarter, so the "!" sits in the wide lower part of the
        // triangle: 64 × 0.25 = 16 pixels trimmed, leaving 48.
        glyphArea = area.withTrimmedTop (area.getHeight() * 0.25f);
    }
    else
    {
        shape.addEllipse (area);
        // Only InfoIcon gets steel blue; every other non-warning type, which here means
        // QuestionIcon, gets the accent blue and a "?".
        fill = juce::Colour (type == juce::MessageBoxIconType::InfoIcon ? 0xff4682b4 : accentBlue);
        glyphColour = juce::Colours::white;
        glyph = type == juce::MessageBoxIconType::InfoIcon ? "i" : "?";
    }

    // Vertical gradient from a brighter to a darker form of the fill, running over the shape's
    // height only.
    g.setGradientFill (juce::ColourGradient (fill.brighter (0.3f), 0.0f, area.getY(), fill.darker (0.2f), 0.0f,
                                             area.getBottom(), false));
    g.fillPath (shape);
    g.setColour (fill.darker (0.5f));
    g.strokePath (shape, juce::PathStrokeType (1.5f));

    g.setColour (glyphColour);
    // Glyph height is three quarters of its area: 48 pixels on a 64-pixel badge, 36 pixels in the
    // triangle's 48-pixel lower part.
    g.setFont (juce::Font (glyphFace).withHeight (glyphArea.getHeight() * 0.75f));
    g.drawText (glyph, glyphArea, juce::Justification::centred, false);
    return image;
}
} // namespace

// The four faces are members declared before the icons, so boldFace already exists when the
// constructor body draws the icons with it.
TevranoLookAndFeel::TevranoLookAndFeel()
    : regularFace (embeddedFace (BinaryData::SourceSans3_400Regular_ttf, BinaryData::SourceSans3_400Regular_ttfSize)),
      italicFace (embeddedFace (BinaryData::SourceSans3_400Regular_Italic_ttf,
                                BinaryData::SourceSans3_400Regular_Italic_ttfSize)),
      boldFace (embeddedFace (BinaryData::SourceSans3_700Bold_ttf, BinaryData::SourceSans3_700Bold_ttfSize)),
      boldItalicFace (
          embeddedFace (BinaryData::SourceSans3_700Bold_Italic_ttf, BinaryData::SourceSans3_700Bold_Italic_ttfSize))
{
    // Colours are set on this look itself, so components using it pick them up through findColour
    // unless they set their own.
    setColourScheme();

    // Icons are drawn once here and returned by value from getAlertIcon.
    questionIcon = drawAlertIcon (juce::MessageBoxIconType::QuestionIcon, boldFace);
    infoIcon = drawAlertIcon (juce::MessageBoxIconType::InfoIcon, boldFace);
    warningIcon = drawAlertIcon (juce::MessageBoxIconType::WarningIcon, boldFace);
}

TevranoLookAndFeel::~TevranoLookAndFeel()
{
    // The desktop refers to its default look through a weak reference, which lets go by itself;
    // asking the desktop here could bring it back to life during shut-down.
    clearSingletonInstance();
}

// Sets the colours of the controls this look draws; a component's own setColour still takes
// precedence over these.
void TevranoLookAndFeel::setColourScheme()
{
    const juce::Colour white (0xffffffff);
    // Darkened accent blue shared by text buttons, slider thumbs and the combo box arrow.
    const auto buttonColour = juce::Colour (accentBlue).darker (0.4f);

    setColour (juce::PopupMenu::textColourId, juce::Colour (0xff000000));
    setColour (juce::PopupMenu::backgroundColourId, white);
    setColour (juce::PopupMenu::highlightedTextColourId, white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (accentBlue));
    setColour (juce::ToggleButton::textColourId, juce::Colour (0xff545454).darker (0.4f));
    setColour (juce::TextButton::textColourOnId, white);
    // Off-state button text is white at 70% alpha, so a toggled-on button's full white text stands
    // out.
    setColour (juce::TextButton::textColourOffId, white.withMultipliedAlpha (0.7f));
    setColour (juce::TextButton::buttonColourId, buttonColour);
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (accentBlue).brighter (0.25f));
    setColour (juce::TextEditor::textColourId, juce::Colour (0xff545454));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffa0a0a0));
    setColour (juce::TextEditor::shadowColourId, white.withMultipliedAlpha (0.7f));
    setColour (juce::TextEditor::backgroundColourId, white);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff4682b4));
    setColour (juce::TextEditor::highlightedTextColourId, white);
    setColour (juce::TextEditor::highlightColourId, juce::Colour (accentBlue));
    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xffededed));
    setColour (juce::AlertWindow::textColourId, juce::Colour (0xff000000));
    setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xff666666));
    setColour (juce::Slider::thumbColourId, buttonColour);
    setColour (juce::Slider::trackColourId, juce::Colour (0x7fffffff));
    // Copies the combo box outline colour as it stands when this line runs; nothing here sets that
    // colour, so it is the inherited V2 value, and later changes to it do not carry over.
    setColour (juce::Slider::textBoxOutlineColourId, findColour (juce::ComboBox::outlineColourId));
    setColour (juce::Slider::rotarySliderFillColourId, white);
    setColour (juce::ProgressBar::backgroundColourId, white);
    setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xffaaaaee));
    setColour (juce::ComboBox::textColourId, juce::Colour (0xff545454));
    setColour (juce::ComboBox::backgroundColourId, white);
    setColour (juce::ComboBox::arrowColourId, juce::Colour (accentBlue).darker (0.4f));
    setColour (juce::Label::textColourId, juce::Colour (0xff545454).darker (0.4f));
    // Fully transparent, so labels show whatever their parent draws behind them.
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0xffaaaaff).brighter (1.0f));
    setColour (juce::ListBox::outlineColourId, juce::Colour (0xb2808080));
    setColour (juce::ListBox::textColourId, juce::Colour (0xff000000));
}

void TevranoLookAndFeel::install()
{
    // getInstance creates the one instance on first use.
    juce::LookAndFeel::setDefaultLookAndFeel (getInstance());
    // Clearing the cache makes fonts resolved before this call look up their typeface again, now
    // through getTypefaceForFont below.
    juce::Typeface::clearTypefaceCache();
}

juce::Font TevranoLookAndFeel::font (float height, int styleFlags)
{
    // The font only names the family; its typeface is chosen by getTypefaceForFont when it is
    // drawn with this look as the default.
    return juce::Font (familyName, height, styleFlags);
}

juce::Image TevranoLookAndFeel::getAlertIcon (juce::MessageBoxIconType type) const
{
    switch (type)
    {
        // An invalid image, which drawAlertBox checks for so that it reserves no icon space.
        case juce::MessageBoxIconType::NoIcon: return {};
        case juce::MessageBoxIconType::QuestionIcon: return questionIcon;
        case juce::MessageBoxIconType::InfoIcon: return infoIcon;
        // Breaks out so that WarningIcon, and any value not listed above, gets the warning
        // triangle.
        case juce::MessageBoxIconType::WarningIcon: break;
    }

    return warningIcon;
}

//==============================================================================
juce::Typeface::Ptr TevranoLookAndFeel::getTypefaceForFont (const juce::Font& f)
{
    // The embedded faces are used only when all four loaded; otherwise every font goes through the
    // V2 lookup, so no style is served from a different family.
    const auto allFaces =
        regularFace != nullptr && italicFace != nullptr && boldFace != nullptr && boldItalicFace != nullptr;

    if (! allFaces || f.getTypefaceName() != familyName)
        return LookAndFeel_V2::getTypefaceForFont (f);

    // Bold decides first and italic second: bold italic gets boldItalicFace, bold alone gets
    // boldFace.
    if (f.isBold())
        return f.isItalic() ? boldItalicFace : boldFace;

    return f.isItalic() ? italicFace : regularFace;
}

//==============================================================================
juce::Font TevranoLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return font (18.0f); }

void TevranoLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    constexpr float corner = 3.0f;

    // A disabled button keeps its colour at half alpha.
    auto base = backgroundColour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // Pressed wins over highlighted, so a button that is hovered and held down is darkened by 0.2
    // and not brightened.
    if (down)
        base = base.darker (0.2f);
    else if (highlighted)
        base = base.brighter (0.1f);

    // Tests the button's own buttonColourId and not the backgroundColour passed in, which JUCE may
    // already have switched to the on colour. Only a button set to exactly the step green gets the
    // gradient.
    if (button.findColour (juce::TextButton::buttonColourId) == juce::Colour (stepButtonGreen))
        g.setGradientFill (juce::ColourGradient (base.brighter (0.25f), 0.0f, area.getY(), base.darker (0.15f), 0.0f,
                                                 area.getBottom(), false));
    else
        g.setColour (base);

    g.fillRoundedRectangle (area, corner);

    g.setColour (base.darker (0.6f));
    g.drawRoundedRectangle (area, corner, 1.0f);
}

void TevranoLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));

    const auto colourId =
        button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    g.setColour (button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // One line inside the bounds less 4 pixels per side horizontally and 2 vertically; the text
    // may be squeezed to 70% of its width before it is cut short.
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (4, 2), juce::Justification::centred, 1,
                      0.7f);
}

void TevranoLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto alpha = button.isEnabled() ? 1.0f : 0.5f;
    // The box is at most 18 pixels and keeps 2 pixels free above and below. At height 24 it is 18
    // pixels at y = 3; at height 16 it is 12 pixels at y = 2.
    const auto boxSize = juce::jmin (18.0f, (float) button.getHeight() - 4.0f);
    const juce::Rectangle<float> box (2.0f, ((float) button.getHeight() - boxSize) * 0.5f, boxSize, boxSize);

    g.setColour (juce::Colours::white.withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (box, 2.0f);
    g.setColour (juce::Colour (highlighted ? accentBlue : 0xff808080).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (box, 2.0f, 1.0f);

    // Three-point tick drawn in proportion to the box, so it scales with boxSize.
    if (button.getToggleState())
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX() + boxSize * 0.22f, box.getCentreY());
        tick.lineTo (box.getX() + boxSize * 0.42f, box.getBottom() - boxSize * 0.25f);
        tick.lineTo (box.getRight() - boxSize * 0.2f, box.getY() + boxSize * 0.22f);
        g.setColour (juce::Colour (accentBlue).withMultipliedAlpha (alpha));
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font (18.0f));

    // The text starts 6 pixels right of the box: with an 18-pixel box at x = 2 that is x = 26,
    // leaving width − 28 pixels for the text.
    const auto textX = juce::roundToInt (box.getRight()) + 6;
    g.drawFittedText (button.getButtonText(), textX, 0, button.getWidth() - textX - 2, button.getHeight(),
                      juce::Justification::centredLeft, 1);
}

//==============================================================================
void TevranoLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor draws no outline at all.
    if (! editor.isEnabled())
        return;

    auto area = juce::Rectangle<int> (width, height);

    // The focus ring is the outermost two pixels; the plain outline moves inside it so that
    // the ring's colour (red for an invalid field) shows in full.
    if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
    {
        g.setColour (editor.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (area, 2);
        area = area.reduced (2);
    }

    g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
    g.drawRect (area, 1);

    // A light line along the top and left inside edges lifts the field off its background.
    const auto inner = area.reduced (1);
    g.setColour (editor.findColour (juce::TextEditor::shadowColourId));
    // One-pixel rows along the top and left, drawn just inside the outline.
    g.fillRect (inner.withHeight (1));
    g.fillRect (inner.withWidth (1));
}

//==============================================================================
void TevranoLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                       const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // The whole window is filled first, so the icon, text and border are all drawn over the
    // background colour.
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    auto iconSpaceUsed = 0;
    const auto icon = getAlertIcon (alert.getAlertType());

    if (icon.isValid())
    {
        g.drawImageAt (icon, alertIconInset, alertIconInset);
        iconSpaceUsed = alertIconSize + 2 * alertIconInset;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The text area loses the icon's width plus both insets on its left, or nothing when there is
    // no icon.
    textLayout.draw (g, textArea.withTrimmedLeft (iconSpaceUsed).toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    // One-pixel border on the alert's own edges, drawn last so it sits above the fill.
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight(), 1);
}

juce::Font TevranoLookAndFeel::getAlertWindowMessageFont() { return font (18.0f); }

juce::Font TevranoLookAndFeel::getAlertWindowFont() { return font (16.0f); }

//==============================================================================
void TevranoLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    // The menu border uses the text colour at 60% alpha and not a colour of its own.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font TevranoLookAndFeel::getPopupMenuFont() { return font (18.0f); }

juce::Font TevranoLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return font (18.0f);
}

void TevranoLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    // Top-to-bottom gradient across the bar's height.
    g.setGradientFill (juce::ColourGradient (juce::Colour (menuBarTop), 0.0f, 0.0f, juce::Colour (menuBarBottom), 0.0f,
                                             (float) height, false));
    g.fillRect (0, 0, width, height);
}

void TevranoLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                          const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen,
                                          bool isMouseOverBar, juce::MenuBarComponent& menuBar)
{
    // A disabled bar fills no item and only dims the text.
    if (! menuBar.isEnabled())
    {
        g.setColour (juce::Colours::white.withAlpha (0.4f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        // The open item turns into a lighter tab of the bar's own colours.
        g.setGradientFill (juce::ColourGradient (juce::Colour (menuBarBottom), 0.0f, 0.0f, juce::Colour (menuBarTop),
                                                 0.0f, (float) height, false));
        g.fillRect (0, 0, width, height);
        g.setColour (juce::Colours::white);
    }
    else
    {
        // Items not under the mouse still brighten a little while the mouse is anywhere over the
        // bar.
        g.setColour (juce::Colours::white.withAlpha (isMouseOverBar ? 0.95f : 0.85f));
    }

    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1);
}

//==============================================================================
juce::Font TevranoLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // At most 14 points, less on short boxes: a 20-pixel box gives 14, a 12-pixel box gives 10.2.
    return font (juce::jmin (14.0f, (float) box.getHeight() * 0.85f));
}

//==============================================================================
void TevranoLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // While the label is being edited its editor shows the text, so only the outline is drawn.
    if (! label.isBeingEdited())
    {
        const auto labelFont = getLabelFont (label);
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (labelFont);
        // Allows as many lines as fit the font height, at least one: a 40-pixel area with an
        // 18-pixel font allows 2.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / labelFont.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

juce::Font TevranoLookAndFeel::getLabelFont (juce::Label& label)
{
    // Keeps the label's own style flags but forces the embedded family and an 18-point height.
    auto labelFont = label.getFont();
    labelFont.setTypefaceName (familyName);
    labelFont.setHeight (18.0f);
    return labelFont;
}

//==============================================================================
void TevranoLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float,
                                                     float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto thickness = 6.0f;
    // A 6-pixel track centred across the slider's thickness and running its full length.
    const auto track = slider.isHorizontal() ? juce::Rectangle<float> (
                           (float) x, (float) y + ((float) height - thickness) * 0.5f, (float) width, thickness)
                                             : juce::Rectangle<float> ((float) x + ((float) width - thickness) * 0.5f,
                                                                       (float) y, thickness, (float) height);

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    // Corner radius of half the thickness turns the track into a pill shape.
    g.fillRoundedRectangle (track, thickness * 0.5f);
    g.setColour (juce::Colour (0xff999999));
    g.drawRoundedRectangle (track, thickness * 0.5f, 1.0f);
}

void TevranoLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto radius = (float) getSliderThumbRadius (slider);
    // sliderPos is the thumb's pixel position along the slider's axis; across the axis the thumb
    // sits at the centre.
    const auto centre = slider.isHorizontal() ? juce::Point<float> (sliderPos, (float) y + (float) height * 0.5f)
                                              : juce::Point<float> ((float) x + (float) width * 0.5f, sliderPos);
    const auto thumb = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    const auto colour =
        slider.findColour (juce::Slider::thumbColourId).withMultipliedAlpha (slider.isEnabled() ? 1.0f : 0.5f);

    g.setColour (colour);
    g.fillEllipse (thumb);
    g.setColour (colour.darker (0.6f));
    // Outline drawn half a pixel inside the fill so the 1-pixel stroke stays within the filled
    // circle.
    g.drawEllipse (thumb.reduced (0.5f), 1.0f);
}

juce::Font TevranoLookAndFeel::getSliderPopupFont (juce::Slider&) { return font (18.0f); }

//==============================================================================
void TevranoLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    auto area = header.getLocalBounds();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe8e8e8), 0.0f, 0.0f, juce::Colour (0xffc0c0c0), 0.0f,
                                             (float) area.getHeight(), false));
    g.fillRect (area);

    g.setColour (juce::Colour (0x33000000));
    // One-pixel shadow line along the header's bottom edge.
    g.fillRect (area.removeFromBottom (1));

    // Counts down over the visible columns and draws a 1-pixel separator on the right edge of
    // each.
    for (int i = header.getNumColumns (true); --i >= 0;)
        g.fillRect (header.getColumnPosition (i).removeFromRight (1));
}

void TevranoLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                                const juce::String& columnName, int, int width, int height,
                                                bool isMouseOver, bool isMouseDown, int columnFlags)
{
    if (isMouseDown)
        g.fillAll (juce::Colour (0x8899aadd));
    else if (isMouseOver)
        g.fillAll (juce::Colour (0x5599aadd));

    // Text and arrow keep 4 pixels from each side of the column.
    auto area = juce::Rectangle<int> (width, height).reduced (4, 0);

    if ((columnFlags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0)
    {
        // The sort arrow takes a square of half the header height from the right, so the column
        // name gets the rest.
        const auto arrowArea = area.removeFromRight (height / 2).reduced (2).toFloat();
        const auto forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        juce::Path arrow;
        // Sorted forwards puts the apex at the top, so the arrow points up; backwards points it
        // down. Both keep 4 pixels from the edges of the arrow area.
        arrow.addTriangle (arrowArea.getX(), forwards ? arrowArea.getBottom() - 4.0f : arrowArea.getY() + 4.0f,
                           arrowArea.getRight(), forwards ? arrowArea.getBottom() - 4.0f : arrowArea.getY() + 4.0f,
                           arrowArea.getCentreX(), forwards ? arrowArea.getY() + 4.0f : arrowArea.getBottom() - 4.0f);
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (arrow);
    }

    g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
    g.setFont (font (18.0f));
    // Column names are cut to one line; drawFittedText may squeeze a long name to fit.
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}

} // namespace vantrell
