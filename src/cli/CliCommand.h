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

    /** Parses the arguments as run does, without doing anything: the problem run would report
        as a usage error, or empty. */
    std::function<juce::String (const juce::StringArray& args)> checkArguments;

    /** Takes the program's arguments (without the program name) as UTF-8 text; false with
        problem set when one of them is not valid UTF-8. */
    static bool decodeArguments (int argc, const char* const* argv, juce::StringArray& args, juce::String& problem);

    static const juce::Array<const CliCommand*>& all();
    static const CliCommand* find (const juce::String& name);

    struct Registration
    {
        explicit Registration (const CliCommand& command);
    };
};

} // namespace vantrell::cli
