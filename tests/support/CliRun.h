#pragma once

#include "support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

namespace vantrell::test
{

/** What a run of the command-line tool left: its exit status and its two output streams. */
struct CliResult
{
    int status = -1;
    juce::String out, err;
};

/** Runs the command-line tool with no input, keeping stdout and stderr apart through files.
    environment holds "NAME=value" settings for this run only. */
inline CliResult runCli (const juce::StringArray& arguments, const juce::StringArray& environment = {})
{
    TemporaryFolder streams;
    const auto out = streams / "out", err = streams / "err";
    juce::StringArray command { "/usr/bin/env" };
    command.addArray (environment);
    command.addArray ({ "/bin/sh", "-c", "out=$1; err=$2; shift 2; exec \"$@\" >\"$out\" 2>\"$err\" </dev/null", "sh",
                        out.getFullPathName(), err.getFullPathName(), VANTRELL_CLI });
    command.addArray (arguments);

    juce::ChildProcess process;
    CliResult result;

    if (! process.start (command, 0))
        return result;

    process.waitForProcessToFinish (120000);
    result.status = (int) process.getExitCode();
    result.out = out.loadFileAsString();
    result.err = err.loadFileAsString();
    return result;
}

/** Runs the command-line tool with its own configuration and home folders inside tmp, which must
    stay untouched: the tool never reads or writes the application's settings. */
inline CliResult runCli (const TemporaryFolder& tmp, const juce::StringArray& arguments)
{
    return runCli (arguments, { "XDG_CONFIG_HOME=" + (tmp / "config").getFullPathName(),
                                "HOME=" + (tmp / "home").getFullPathName() });
}

} // namespace vantrell::test
