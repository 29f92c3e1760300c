#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/**
    Every key of the settings file. Its stored name and its default live in one table beside
    this list (SettingID.cpp), so that no reader spells a key or repeats a default.
*/
enum class SettingID
{
    preroll,            ///< written with the defaults, read by no part
    indexOffset,        ///< frames of silence between an imported track's index point and its audio
    defaultPause,       ///< frames of pause before every imported track but the first; 0: none
    defaultTableLayout, ///< the track grid's column order and widths
    lastMainWindowPos,  ///< the main window's position and size
    timeDisplay,        ///< written with the defaults, read by no part
    audioDeviceState,   ///< the audio output device setup, as the device manager's state XML
    incIsrc,            ///< the step of the incrementing ISRC (see isrcStepForSetting); never written
    webServiceServer    ///< the manufacturer's web-service server, set by hand for a test server; never written
};

/** The name under which the setting is stored. */
juce::String getSettingKey (SettingID id);

/** What the setting holds until someone changes it. */
juce::var getSettingDefault (SettingID id);

/** The settings written with their defaults when the settings file is made, in that order. */
const juce::Array<SettingID>& getFirstRunSettings();

} // namespace vantrell
