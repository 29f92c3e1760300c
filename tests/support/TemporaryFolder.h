#pragma once

#include <juce_core/juce_core.h>

namespace vantrell::test
{

/** A fresh folder under the system's temporary folder for one test's fixtures, deleted with
    everything in it when the test ends. */
class TemporaryFolder final
{
public:
    // A name of its own: tests run in parallel processes, and a name merely not yet taken could
    // be chosen by two of them at once.
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("vantrell-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    /** A file or folder inside this one. */
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }

    const juce::File& get() const { return folder; }

private:
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};

} // namespace vantrell::test
