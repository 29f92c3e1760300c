#pragma once

#include "app/MainWindow.h"
#include "gui_support/GuiTestSupport.h"
#include "style/TevranoLookAndFeel.h"
#include "support/ScriptedInteraction.h"

namespace vantrell::test
{

inline constexpr const char* individualFiles = "Individual Files (WAV, AIFF, FLAC)";
inline constexpr const char* audioCD = "Audio CD (Physical Disc)";

/** A main window with its workspace, in the application's look, with fresh settings; the
    master-type question is answered with individual files unless a test asks otherwise. */
class WorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override { TevranoLookAndFeel::install(); }

    void TearDown() override
    {
        window = nullptr;
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        // Let the closed window's focus changes settle before the next test opens one.
        pumpMessages (200);
    }

    MainComponent& open (const juce::String& masterTypeAnswer = individualFiles)
    {
        ui.answer (masterTypeAnswer);
        window = std::make_unique<MainWindow> (ui);

        // X may deliver the window's focus-in event after a test has put the focus into a field;
        // JUCE then gives the focus to the window itself unless the window leaves it to a child.
        window->setWantsKeyboardFocus (false);
        activate (*window);
        return window->getWorkspace();
    }

    juce::TextEditor& editor (const juce::String& id)
    {
        return findChild<juce::TextEditor> (window->getWorkspace(), id);
    }

    /** Focuses the field, types, and presses return, which commits it. */
    void enter (const juce::String& id, const juce::String& text)
    {
        auto& field = editor (id);
        focus (field);
        ASSERT_TRUE (field.hasKeyboardFocus (false)) << id;
        typeText (field, text);
        press (field, juce::KeyPress (juce::KeyPress::returnKey));
        pumpUntil ([&] { return ! field.hasKeyboardFocus (false); }, 1000);
        pumpMessages (100);
    }

    static bool isRed (juce::TextEditor& field)
    {
        return field.findColour (juce::TextEditor::focusedOutlineColourId) == juce::Colour (0xffff0000);
    }

    ScopedSettingsFolder settings;
    ScriptedInteraction ui;
    std::unique_ptr<MainWindow> window;
};

} // namespace vantrell::test
