#include "cli/FilesetCheck.h"

#include "ddp/DDPReader.h"
#include "ddp/DDPRecords.h"

namespace vantrell::cli
{

bool checkFileset (const juce::File& folder, TerminalInteraction& ui, juce::StringArray& fileset,
                   const std::function<void (const checksumList::Entry&)>& onMatch)
{
    fileset.clear();
    CDItem project;
    project.reset();
    DDPReader reader (project, ui);

    // A stream whose length differs from the map is only a warning to the reader, but a damaged
    // fileset to whoever receives it.
    if (! reader.readDDP (nullptr, folder) || ui.errorCount() + ui.warningCount() > 0)
        return false;

    juce::StringArray checked;
    auto ok = checksumList::verify (folder, ui, [&checked, &onMatch] (const checksumList::Entry& entry) {
        checked.add (entry.fileName);
        onMatch (entry);
    });

    for (auto& name : reader.getFilesetFiles())
    {
        if (! checked.contains (name))
        {
            showError (ui, juce::String (ddp::names::checksums) + " holds no checksum for " + name + ".");
            ok = false;
        }
    }

    fileset = reader.getFilesetFiles();
    fileset.add (ddp::names::checksums);
    return ok;
}

} // namespace vantrell::cli
