/*
 * Keeps the user's settings in an XML properties file under the XDG configuration folder, in a
 * singleton. open creates the file and, on the first run only, fills it with the defaults table.
 * The server helpers read keys from it and fall back to defaultWebServiceServer when a value is
 * blank. Deleting the instance writes any pending change.
 */
#include "app/StoredSettings.h"

#include "core/AppInfo.h"
#include "upload/WebServiceClient.h"

#include <cstdlib>

namespace vantrell
{

JUCE_IMPLEMENT_SINGLETON (StoredSettings)

namespace
{
// Spaces become underscores, so "A B" gives "A_B". The result names both the folder and the file.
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
    // The path is <config>/<name>/<name>.settings. open hands this file straight to
    // PropertiesFile, so the name options there do not choose the path.
    return configurationFolder().getChildFile (settingsName()).getChildFile (settingsName() + ".settings");
}

juce::String StoredSettings::webServiceBaseUrl()
{
    // A value that is blank after trimming falls back to the default server.
    const auto server = getInstance()->getProperties().getValue ("webserviceserver").trim();
    return vantrell::webServiceBaseUrl (server.isNotEmpty() ? server : juce::String (defaultWebServiceServer));
}

juce::String StoredSettings::documentServer()
{
    auto server = getInstance()->getProperties().getValue ("documentserver").trim();

    if (server.isEmpty())
        server = defaultWebServiceServer;

    // Strips every trailing slash, so "host//" becomes "host".
    while (server.endsWithChar ('/'))
        server = server.dropLastCharacters (1);

    return server;
}

const juce::StringPairArray& StoredSettings::defaults()
{
    static const auto table = [] {
        // false makes the keys case-sensitive, matching ignoreCaseOfKeyNames in open.
        juce::StringPairArray pairs (false);
        pairs.set ("preroll", "10");
        pairs.set ("indexoffset", "10");
        pairs.set ("defaultpause", "150");
        pairs.set ("defaulttablelayout", "");
        pairs.set ("lastMainWindowPos", "");
        pairs.set ("timedisplay", "1");
        pairs.set ("audioDeviceState", "");
        return pairs;
    }();

    return table;
}

void StoredSettings::open()
{
    // Releasing the old object first writes its pending changes before a new one opens the same
    // file.
    properties = nullptr;

    juce::PropertiesFile::Options options;
    options.applicationName = settingsName();
    options.folderName = settingsName();
    options.filenameSuffix = ".settings";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Changes are written 3 s after they are made; the destructor writes any that are still
    // pending.
    options.millisecondsBeforeSaving = 3000;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;

    const auto file = getSettingsFile();
    // The check is made before the PropertiesFile exists. Defaults are written only when there was
    // no file, so an existing file with missing keys gets no defaults.
    const auto firstRun = ! file.exists();
    file.getParentDirectory().createDirectory();

    properties = std::make_unique<juce::PropertiesFile> (file, options);

    if (firstRun)
    {
        const auto& table = defaults();

        for (int i = 0; i < table.size(); ++i)
            properties->setValue (table.getAllKeys()[i], table.getAllValues()[i]);
    }
}

} // namespace vantrell
