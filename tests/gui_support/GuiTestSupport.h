#pragma once

#include "support/TemporaryFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace vantrell::test
{

/** Runs the message loop for a while so that asynchronous notifications (text changes, focus
    changes, button clicks) arrive. */
void pumpMessages (int milliseconds = 60);

/** Runs the message loop until the condition holds or the time is up; returns the condition. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);

/** The child with this component ID anywhere below parent; fails the test when missing. */
template <typename ComponentType>
ComponentType& findChild (juce::Component& parent, const juce::String& id)
{
    auto* found = dynamic_cast<ComponentType*> (parent.findChildWithID (id));

    if (found == nullptr)
        for (auto* child : parent.getChildren())
            if (auto* nested = dynamic_cast<ComponentType*> (child->findChildWithID (id)))
                found = nested;

    if (found == nullptr)
        throw std::runtime_error (("no child " + id).toStdString());

    return *found;
}

/** Types text into the focused editor key by key, as the keyboard would. */
void typeText (juce::TextEditor& editor, const juce::String& text);

/** Gives the editor the keyboard focus (its window must be showing) and waits for it. */
void focus (juce::Component& component);

/** Waits until the window is showing and is the active window, so that focus requests
    inside it are not overtaken by the window's own activation. */
void activate (juce::TopLevelWindow& window);

/** Sends one key press to a component. */
void press (juce::Component& component, const juce::KeyPress& key);

/**
    A fresh, empty configuration folder for the test: $XDG_CONFIG_HOME points at it while the
    object lives; the settings object is deleted (and so written) before the folder goes.
*/
class ScopedSettingsFolder final
{
public:
    ScopedSettingsFolder();
    ~ScopedSettingsFolder();

    const juce::File& folder() const noexcept { return directory.get(); }

    /** Deletes the settings object, which writes pending changes, and parses the file. */
    std::unique_ptr<juce::XmlElement> flushAndRead() const;

private:
    TemporaryFolder directory;
    juce::String previousValue;
    bool hadPreviousValue = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedSettingsFolder)
};

/** Writes the component as drawn now to NAME.png in a "screenshots" folder beside the test
    binary, for a reviewer to look at (not compared by any test). */
void saveScreenshot (juce::Component& component, const juce::String& name);

/** The colour of one pixel of a component as drawn now. */
juce::Colour pixelOf (juce::Component& component, int x, int y);

} // namespace vantrell::test
