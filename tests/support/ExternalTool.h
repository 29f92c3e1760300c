#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace vantrell::test
{

/** Runs an independent tool (sox, genisoimage, md5sum, ...) and waits for it; true on exit
    status 0. What it printed is kept in `output` for failure messages. */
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

/** Runs a tool that makes or checks a fixture and fails the test (without stopping it) when the
    tool does not succeed, showing what it printed. */
inline bool expectToolSucceeds (const juce::StringArray& arguments)
{
    juce::String output;

    if (runTool (arguments, &output))
        return true;

    ADD_FAILURE() << arguments.joinIntoString (" ") << " failed: " << output;
    return false;
}

/** md5sum's digest of a file, as an independent check. */
inline juce::String md5sumOf (const juce::File& file)
{
    juce::String output;
    runTool ({ "md5sum", "--", file.getFullPathName() }, &output);
    return output.upToFirstOccurrenceOf (" ", false, false);
}

} // namespace vantrell::test
