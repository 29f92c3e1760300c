#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/**
    The application's private temporary folder: one folder per user below the system's temporary
    folder, mode 0700, checked to be a real folder owned by this user (not a link). Work folders
    and temporary images live here so that other users can neither read nor plant them.
    Returns an invalid File (File()) and fills error when the folder can't be made safe.
*/
juce::File privateTempFolder (juce::String& error);

/** Creates a new folder with an unguessable name inside parent, exclusively (never reusing an
    existing one) and with mode 0700. Returns File() and fills error on failure. */
juce::File createFreshPrivateFolder (const juce::File& parent, const juce::String& prefix, juce::String& error);

} // namespace vantrell
