#pragma once

#include "settings/SettingID.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vantrell
{

/**
    The per-user settings file: window states, the default pause and index offset, the grid's
    column layout and the audio device. Stored as XML in the XDG configuration folder
    ($XDG_CONFIG_HOME, or ~/.config) as Zamun_Vantrell_App/Zamun_Vantrell_App.settings; changes
    reach the disk 3000 ms later, or when the object is deleted at shut-down.

    One process-wide instance, made on first request under the singleton's lock. Keys are read
    and written on the message thread (the delayed save runs on a message-thread timer).
*/
class StoredSettings final
{
public:
    StoredSettings();
    ~StoredSettings();

    JUCE_DECLARE_SINGLETON (StoredSettings, false)

    /** The file behind the settings. */
    juce::PropertiesFile& getProperties() noexcept { return *properties; }

    /** The setting's stored text, or its default when the file does not hold it. */
    juce::String getString (SettingID id) const;

    /** The setting as a whole number, or its default when the file does not hold it. */
    int getInt (SettingID id) const;

    /** Stores the setting; it reaches the disk with the next delayed save. */
    void set (SettingID id, const juce::var& value);

    /** Where the settings live for the current environment. */
    static juce::File getSettingsFile();

    /** The manufacturer's web-service address: the server named by "webserviceserver" (set by
        hand for a test server; the program never writes it), else the built-in https server,
        followed by the service's fixed path. */
    static juce::String webServiceBaseUrl();

private:
    void open();

    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoredSettings)
};

} // namespace vantrell
