#pragma once

#include "core/UserInteraction.h"
#include "playback/ui/AudioOutput.h"
#include "workspace/WebBrowser.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

class DiscDriveDialogs;

/** What the workspace reaches outside the window through. The application passes its own; tests
    put doubles in to see what would leave the window. */
struct WorkspaceServices
{
    UserInteraction& ui;                          ///< every message box, question and progress window
    DiscDriveDialogs* discDrive = nullptr;        ///< null where this build has no disc drive support
    WebBrowser* browser = &WebBrowser::desktop(); ///< opens the manufacturer's documents

    /** Ends the application at once (the customer chose "No - Exit Software"). */
    std::function<void()> quitApplication = [] { juce::JUCEApplicationBase::quit(); };

    /** Makes the content of the "About" window (the application's own about box). */
    std::function<std::unique_ptr<juce::Component>()> makeAboutBox;

    /** Adds device types to the device manager before the output opens; none: the platform's own. */
    AudioOutput::DeviceTypeAdder addAudioDeviceTypes;
};

} // namespace vantrell
