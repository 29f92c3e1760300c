/*
 * Tests where the application's settings file lives, what the first run writes to it, and how
 * values survive between instances. Each test opens a ScopedSettingsFolder before any call to
 * StoredSettings, because the settings path is derived from that folder. Values are read back from
 * the XML on disk through the two local helpers. The singleton is deleted and fetched again so
 * that later reads come from the file and not from memory.
 */
#include "gui_support/GuiTestSupport.h"
#include "settings/StoredSettings.h"
#include "upload/WebServiceClient.h"

namespace vantrell::test
{

namespace
{
// Names come back in document order, so comparing the result with a StringArray checks the order
// as well as the set.
juce::StringArray namesIn (const juce::XmlElement& xml)
{
    juce::StringArray names;

    for (auto* value : xml.getChildWithTagNameIterator ("VALUE"))
        names.add (value->getStringAttribute ("name"));

    return names;
}

// Returns the val of the first VALUE with that name; "<missing>" keeps an absent key apart from a
// present key with an empty value, such as defaulttablelayout.
juce::String valueIn (const juce::XmlElement& xml, const juce::String& name)
{
    for (auto* value : xml.getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == name)
            return value->getStringAttribute ("val");

    return "<missing>";
}
} // namespace

TEST (StoredSettings, FirstRunWritesTheSevenDefaultsInOrder)
{
    ScopedSettingsFolder settings;
    const auto file = settings.folder().getChildFile ("Zamun_Vantrell_App/Zamun_Vantrell_App.settings");
    // With the scoped folder, the file sits at
    // folder/Zamun_Vantrell_App/Zamun_Vantrell_App.settings.
    ASSERT_EQ (StoredSettings::getSettingsFile(), file);

    // Only creating the instance happens before the file is read back, so the defaults are written
    // by construction alone.
    StoredSettings::getInstance();
    const auto xml = settings.flushAndRead();

    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    EXPECT_EQ (namesIn (*xml), juce::StringArray ({ "preroll", "indexoffset", "defaultpause", "defaulttablelayout",
                                                    "lastMainWindowPos", "timedisplay", "audioDeviceState" }));

    const std::pair<const char*, const char*> defaults[] = {
        { "preroll", "10" },         { "indexoffset", "10" }, { "defaultpause", "150" },  { "defaulttablelayout", "" },
        { "lastMainWindowPos", "" }, { "timedisplay", "1" },  { "audioDeviceState", "" },
    };

    for (auto& [name, value] : defaults)
        EXPECT_EQ (valueIn (*xml, name), value) << name;
}

TEST (StoredSettings, DefaultsReachTheDiskAfterTheDelayWithoutShutDown)
{
    ScopedSettingsFolder settings;
    StoredSettings::getInstance();
    const auto file = StoredSettings::getSettingsFile();

    // Right after construction the file is not yet on disk; the test then pumps with a limit of
    // 10000 until the delayed write lands.
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_TRUE (pumpUntil ([&] { return file.existsAsFile(); }, 10000));
    EXPECT_EQ (namesIn (*juce::parseXML (file)).size(), 7);
}

TEST (StoredSettings, ValuesPersistAndDefaultsAreNotWrittenAgain)
{
    ScopedSettingsFolder settings;
    StoredSettings::getInstance()->getProperties().setValue ("defaultpause", 225);
    StoredSettings::getInstance()->getProperties().setValue ("incISRC", 2);
    // Deleting the instance here makes the reads below come from the file; defaultpause reading
    // 225 rather than 150 shows that reopening does not write the default again.
    StoredSettings::deleteInstance();

    auto& reopened = StoredSettings::getInstance()->getProperties();
    EXPECT_EQ (reopened.getIntValue ("defaultpause", 150), 225);
    EXPECT_EQ (reopened.getIntValue ("incISRC", 1), 2);
    EXPECT_EQ (reopened.getValue ("preroll"), "10");

    // Keys are case-sensitive.
    EXPECT_EQ (reopened.getValue ("DefaultPause", "none"), "none");
}

TEST (StoredSettings, AnUnreadableFileGetsNoDefaults)
{
    ScopedSettingsFolder settings;
    const auto file = StoredSettings::getSettingsFile();
    // The parent folder does not exist yet inside the scoped folder, so it is made before the bad
    // file is written.
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("this is not XML"));

    auto& properties = StoredSettings::getInstance()->getProperties();
    // Unparseable content leaves no properties at all, so a read falls back to the caller's
    // default, 150 here.
    EXPECT_EQ (properties.getAllProperties().size(), 0);
    EXPECT_EQ (properties.getIntValue ("defaultpause", 150), 150);
}

TEST (StoredSettings, FallsBackToDotConfigInTheHomeFolder)
{
    ScopedSettingsFolder settings;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto expected = home.getChildFile (".config/Zamun_Vantrell_App/Zamun_Vantrell_App.settings");

    // A relative value is not a usable XDG folder.
    setenv ("XDG_CONFIG_HOME", "relative/path", 1);
    EXPECT_EQ (StoredSettings::getSettingsFile(), expected);

    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (StoredSettings::getSettingsFile(), expected);
}

TEST (StoredSettings, WebServiceAddressComesFromTheSettingElseFromTheBuiltInServer)
{
    {
        // SCOPED_TRACE labels failures by case, and each case gets a fresh settings folder.
        SCOPED_TRACE ("no key");
        ScopedSettingsFolder settings;
        EXPECT_EQ (StoredSettings::webServiceBaseUrl(),
                   juce::String (defaultWebServiceServer) + "/qvtutilities/QVTService.asmx/");
        EXPECT_TRUE (StoredSettings::webServiceBaseUrl().startsWith ("https://"));

        // Reading the address does not write it: the file keeps only the first-run defaults.
        const auto xml = settings.flushAndRead();
        ASSERT_NE (xml, nullptr);
        EXPECT_FALSE (namesIn (*xml).contains ("webserviceserver"));
    }

    {
        SCOPED_TRACE ("a server set by hand in the file");
        ScopedSettingsFolder settings;
        const auto file = StoredSettings::getSettingsFile();
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                           "  <VALUE name=\"webserviceserver\" val=\"http://127.0.0.1:8080/\"/>\n"
                                           "</PROPERTIES>\n"));

        // The service path is appended straight to the stored server, so a server ending in "/"
        // gives exactly one slash before qvtutilities.
        EXPECT_EQ (StoredSettings::webServiceBaseUrl(), "http://127.0.0.1:8080/qvtutilities/QVTService.asmx/");
    }

    {
        SCOPED_TRACE ("an empty value counts as none");
        ScopedSettingsFolder settings;
        // A value of only spaces falls back to the built-in server, the same result the free
        // webServiceBaseUrl gives for defaultWebServiceServer.
        StoredSettings::getInstance()->getProperties().setValue ("webserviceserver", "  ");
        EXPECT_EQ (StoredSettings::webServiceBaseUrl(), webServiceBaseUrl (defaultWebServiceServer));
    }
}

} // namespace vantrell::test
