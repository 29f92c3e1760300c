/*
 * Drives the JUCE message loop for GUI tests, so that asynchronous focus, text and click
 * notifications arrive before a test checks state. pumpUntil polls a condition in 10 ms slices of
 * the dispatch loop until a deadline. focus and activate build on it and repeat their request
 * until the window system stops taking the focus away. ScopedSettingsFolder points XDG_CONFIG_HOME
 * at a temporary folder and deletes the settings singleton on entry, on exit and in flushAndRead,
 * so each test reads and writes its own settings file.
 */
#include "gui_support/GuiTestSupport.h"

#include "settings/StoredSettings.h"

#include <cstdlib>

namespace vantrell::test
{

void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    // The condition is checked before the first pump, so one that already holds returns true at
    // once without running the loop.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (10);
    }

    return true;
}

void typeText (juce::TextEditor& editor, const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        editor.keyPressed (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
    }

    pumpMessages();
}

void focus (juce::Component& component)
{
    pumpUntil ([&] { return component.isShowing(); });

    // The window's own activation may arrive late and move the focus: wait until it stays.
    pumpUntil ([&] {
        // The focus is asked for again on every try, because a late activation may have taken it
        // since the last one.
        component.grabKeyboardFocus();
        pumpMessages (150);
        return component.hasKeyboardFocus (false);
    });
}

void activate (juce::TopLevelWindow& window)
{
    pumpUntil ([&] { return window.isShowing(); });

    // X delivers the window's focus events late; until they are in, the window would take the
    // keyboard focus back from whatever a test gives it.
    pumpUntil ([&] {
        window.toFront (true);
        pumpMessages (50);
        auto* peer = window.getPeer();
        return window.isActiveWindow() && peer != nullptr && peer->isFocused() && window.hasKeyboardFocus (true);
    });
    pumpMessages (200);
}

void press (juce::Component& component, const juce::KeyPress& key)
{
    component.keyPressed (key);
    pumpMessages();
}

ScopedSettingsFolder::ScopedSettingsFolder()
{
    if (const auto* old = std::getenv ("XDG_CONFIG_HOME"))
    {
        hadPreviousValue = true;
        previousValue = old;
    }

    // The singleton is deleted before the variable changes, so the next access builds settings
    // from the new folder and not the old one.
    StoredSettings::deleteInstance();
    setenv ("XDG_CONFIG_HOME", directory.get().getFullPathName().toRawUTF8(), 1);
}

ScopedSettingsFolder::~ScopedSettingsFolder()
{
    StoredSettings::deleteInstance();

    if (hadPreviousValue)
        setenv ("XDG_CONFIG_HOME", previousValue.toRawUTF8(), 1);
    else
        unsetenv ("XDG_CONFIG_HOME");
}

std::unique_ptr<juce::XmlElement> ScopedSettingsFolder::flushAndRead() const
{
    StoredSettings::deleteInstance();
    return juce::parseXML (StoredSettings::getSettingsFile());
}

juce::Colour pixelOf (juce::Component& component, int x, int y)
{
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    return snapshot.getPixelAt (x, y);
}

} // namespace vantrell::test
