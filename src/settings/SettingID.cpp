/*
 * Maps each SettingID to its stored key, its default and whether it is written on first run,
 * through one table. The table is built on first use and searched linearly by id.
 */
#include "settings/SettingID.h"

#include "import/ImportOptions.h"

#include <algorithm>

namespace vantrell
{

namespace
{
struct SettingEntry
{
    SettingID id;
    const char* key;
    juce::var defaultValue;
    bool writtenOnFirstRun;
};

// Function-local statics are built once, on the first call, so the import defaults exist before
// the table reads them.
const std::vector<SettingEntry>& settingTable()
{
    // The import's own defaults are the settings' defaults, so that the window and the command
    // line start from the same rows.
    static const ImportOptions import;

    static const std::vector<SettingEntry> table {
        { SettingID::preroll, "preroll", 10, true },
        { SettingID::indexOffset, "indexoffset", import.indexOffset, true },
        { SettingID::defaultPause, "defaultpause", import.defaultPause, true },
        { SettingID::defaultTableLayout, "defaulttablelayout", "", true },
        { SettingID::lastMainWindowPos, "lastMainWindowPos", "", true },
        { SettingID::timeDisplay, "timedisplay", 1, true },
        { SettingID::audioDeviceState, "audioDeviceState", "", true },
        { SettingID::incIsrc, "incISRC", 1, false },
        { SettingID::webServiceServer, "webserviceserver", "", false },
    };

    return table;
}

const SettingEntry& entryFor (SettingID id)
{
    const auto& table = settingTable();
    const auto entry = std::find_if (table.begin(), table.end(), [id] (const SettingEntry& e) { return e.id == id; });
    jassert (entry != table.end()); // every SettingID has its row in the table
    return *entry;
}
} // namespace

juce::String getSettingKey (SettingID id) { return entryFor (id).key; }

juce::var getSettingDefault (SettingID id) { return entryFor (id).defaultValue; }

const juce::Array<SettingID>& getFirstRunSettings()
{
    // The list is built once, in table order. The rows flagged false (incISRC and
    // webserviceserver) stay out, so seven settings are written.
    static const auto list = [] {
        juce::Array<SettingID> ids;

        for (const auto& entry : settingTable())
            if (entry.writtenOnFirstRun)
                ids.add (entry.id);

        return ids;
    }();

    return list;
}

} // namespace vantrell
