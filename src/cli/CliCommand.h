#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vantrell::cli
{

/** One subcommand of the command-line tool. Each lives in its own file and registers itself
    with a static CliCommand::Registration, so commands never touch each other's code. */
struct CliCommand
{
    juce::String name;
    juce::String summary;                                   ///< one line for the overview
    juce::String usage;                                     ///< the full text of "vantrell <name> --help"
    std::function<int (const juce::StringArray& args)> run; ///< args after the command name; returns the exit status

    static const juce::Array<const CliCommand*>& all();
    static const CliCommand* find (const juce::String& name);

    struct Registration
    {
        explicit Registration (const CliCommand& command);
    };
};

} // namespace vantrell::cli
