#pragma once

#include "support/ExternalTool.h"
#include "support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

namespace vantrell::test
{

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
    arguments.addArray (
        { file.getFullPathName(), "synth", juce::String (sampleFrames) + "s", "sine", "440", "vol", "0.5" });
    expectToolSucceeds (arguments);
    return file;
}

/** CD audio: 44.1 kHz, 16 bits, stereo. */
inline juce::File makeCDTone (const juce::File& file, juce::int64 sampleFrames)
{
    return makeTone (file, sampleFrames, "-r 44100 -c 2 -b 16");
}

} // namespace vantrell::test
