#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace vantrell::test
{

/** A fresh folder under the system's temporary folder, deleted with everything in it at the end
    of the test. */
class TemporaryFolder final
{
public:
    TemporaryFolder()
        : folder (juce::File::createTempFile ("vantrell-test"))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }
    const juce::File& get() const { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};

/** Runs a tool and fails the test when it does not succeed. */
inline bool runTool (const juce::StringArray& arguments)
{
    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdErr))
    {
        ADD_FAILURE() << "cannot start " << arguments[0];
        return false;
    }

    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);

    if (process.getExitCode() != 0)
    {
        ADD_FAILURE() << arguments.joinIntoString (" ") << " failed: " << output;
        return false;
    }

    return true;
}

/** Makes a file of the given sample frames of a sine tone with sox; the file's extension picks
    the format. format holds sox's output options, such as "-r 44100 -c 2 -b 16". */
inline juce::File makeTone (const juce::File& file, juce::int64 sampleFrames, const juce::String& format)
{
    // The same options for the null input, so that the tone is made at the output's rate and the
    // sample count is exact instead of being resampled from sox's default rate.
    juce::StringArray options;
    options.addTokens (format, " ", {});
    juce::StringArray arguments { "sox" };
    arguments.addArray (options);
    arguments.add ("-n");
    arguments.addArray (options);
    arguments.addArray ({ file.getFullPathName(), "synth", juce::String (sampleFrames) + "s", "sine", "440",
                          "vol", "0.5" });
    runTool (arguments);
    return file;
}

/** CD audio: 44.1 kHz, 16 bits, stereo. */
inline juce::File makeCDTone (const juce::File& file, juce::int64 sampleFrames)
{
    return makeTone (file, sampleFrames, "-r 44100 -c 2 -b 16");
}

} // namespace vantrell::test
