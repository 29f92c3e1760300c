#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    The application's look: the embedded "Source Sans Pro" faces, the colour scheme and the
    elements drawn in the program's own style (buttons, tick boxes, editor outlines, alert boxes
    with their icons, menus, labels, sliders, table headers). Everything else keeps JUCE's V2 look.

    One process-wide instance, made on first request under the singleton's lock and deleted at
    shut-down with JUCE's other DeletedAtShutdown objects. Used on the message thread.
*/
class TevranoLookAndFeel final : public juce::LookAndFeel_V2, private juce::DeletedAtShutdown
{
public:
    TevranoLookAndFeel();
    ~TevranoLookAndFeel() override;

    JUCE_DECLARE_SINGLETON (TevranoLookAndFeel, false)

    /** Makes the one instance the default look of every component. Fonts looked up before
        are looked up again, so that "Source Sans Pro" finds the embedded faces. */
    static void install();

    /** The family name under which the embedded faces are found. */
    static constexpr const char* familyName = "Source Sans Pro";

    /** The step buttons' green, which gets a gradient instead of a flat fill. */
    static constexpr juce::uint32 stepButtonGreen = 0xff00863e;

    /** A font of the embedded family. */
    static juce::Font font (float height, int styleFlags = juce::Font::plain);

    /** The 70 x 70 picture beside an alert's text; invalid for MessageBoxIconType::NoIcon. */
    juce::Image getAlertIcon (juce::MessageBoxIconType type) const;

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

private:
    void setColourScheme();

    juce::Typeface::Ptr regularFace, italicFace, boldFace, boldItalicFace;
    juce::Image questionIcon, infoIcon, warningIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TevranoLookAndFeel)
};

} // namespace vantrell
