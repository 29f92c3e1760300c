#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace vantrell::test
{

/** Runs an independent tool (sox, genisoimage, ...) and waits for it; true on exit status 0.
    Its output is kept in `output` for failure messages. */
inline bool runTool (const juce::StringArray& arguments, juce::String* output = nullptr)
{
    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return false;

    const auto text = process.readAllProcessOutput();

    if (output != nullptr)
        *output = text;

    return process.waitForProcessToFinish (120000) && process.getExitCode() == 0;
}

/** A fresh folder under the system's temporary folder for one test's fixtures, deleted with
    everything in it when the test ends. */
class TestFolder final
{
public:
    TestFolder()
        : folder (juce::File::createTempFile ("vantrell-test"))
    {
        folder.createDirectory();
    }

    ~TestFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    const juce::File folder;

private:
    JUCE_DECLARE_NON_COPYABLE (TestFolder)
};

} // namespace vantrell::test
