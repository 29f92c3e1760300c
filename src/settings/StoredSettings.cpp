/*
 * Keeps the per-user settings in one juce PropertiesFile, which is opened when the singleton is
 * made. The file path comes from the XDG configuration folder and the application name. Reads fall
 * back to the SettingID table's defaults. When the file does not yet exist, the first-run settings
 * are written with those defaults.
 */
#include "settings/StoredSettings.h"

#include "core/AppInfo.h"
#include "upload/WebServiceClient.h"

#include <cstdlib>

namespace vantrell
{

JUCE_IMPLEMENT_SINGLETON (StoredSettings)

namespace
{
// Spaces become underscores; the result names both the folder and the file's base name.
juce::String settingsName() { return juce::String (appName).replaceCharacter (' ', '_'); }

juce::File configurationFolder()
{
    // The XDG rule: an absolute $XDG_CONFIG_HOME wins; anything else falls back to ~/.config.
    if (const auto* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
}
} // namespace

StoredSettings::StoredSettings() { open(); }

StoredSettings::~StoredSettings()
{
    properties = nullptr; // writes whatever is still pending
    clearSingletonInstance();
}

juce::File StoredSettings::getSettingsFile()
{
    return configurationFolder().getChildFile (settingsName()).getChildFile (settingsName() + ".settings");
}

juce::String StoredSettings::webServiceBaseUrl()
{
    // Surrounding spaces are trimmed, so a value of only spaces falls back to the built-in server.
    const auto server = getInstance()->getString (SettingID::webServiceServer).trim();
    return vantrell::webServiceBaseUrl (server.isNotEmpty() ? server : juce::String (defaultWebServiceServer));
}

juce::String StoredSettings::getString (SettingID id) const
{
    return properties->getValue (getSettingKey (id), getSettingDefault (id).toString());
}

int StoredSettings::getInt (SettingID id) const
{
    return properties->getIntValue (getSettingKey (id), getSettingDefault (id));
}

void StoredSettings::set (SettingID id, const juce::var& value) { properties->setValue (getSettingKey (id), value); }

void StoredSettings::open()
{
    // Releasing any earlier file first lets it save what it still holds.
    properties = nullptr;

    juce::PropertiesFile::Options options;
    options.applicationName = settingsName();
    options.folderName = settingsName();
    options.filenameSuffix = ".settings";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Each change schedules a save 3000 ms later, so several quick changes reach the disk in one
    // write.
    options.millisecondsBeforeSaving = 3000;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;

    const auto file = getSettingsFile();
    // First run is decided before the folder or the file is made, so only a missing file brings in
    // the defaults.
    const auto firstRun = ! file.exists();
    file.getParentDirectory().createDirectory();

    properties = std::make_unique<juce::PropertiesFile> (file, options);

    if (firstRun)
        for (auto id : getFirstRunSettings())
            set (id, getSettingDefault (id));
}

} // namespace vantrell
