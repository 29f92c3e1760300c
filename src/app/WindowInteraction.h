#pragma once

#include "core/UserInteraction.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    Talks to the user through JUCE windows: modal alert windows for message boxes, JUCE's file
    chooser, and a ThreadWithProgressWindow for long jobs. Every call blocks in a modal loop
    until the user has answered. Called on the message thread only.
*/
class WindowInteraction final : public UserInteraction
{
public:
    /** componentToCentreAround: the window boxes are centred on; null centres them on the
        application's main window, or on the screen while there is none. */
    explicit WindowInteraction (juce::Component* componentToCentreAround = nullptr);

    int showMessage (const MessageBox& box) override;
    int showForm (Form& form) override;
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) override;
    bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) override;

private:
    juce::Component* findCentreComponent() const;
    int runBox (juce::AlertWindow& window, const juce::StringArray& buttons);

    juce::Component::SafePointer<juce::Component> centreAround;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowInteraction)
};

} // namespace vantrell
