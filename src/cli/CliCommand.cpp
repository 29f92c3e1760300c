/*
 * Keeps the list of subcommands that each command file registers during static initialisation,
 * finds them by name, and turns argv into UTF-8 strings.
 */
#include "cli/CliCommand.h"

#include <climits>
#include <cstring>

namespace vantrell::cli
{

static juce::Array<const CliCommand*>& registry()
{
    // The list is a function-local static built on first use, so Registration objects in other
    // files can add to it whatever order the files' statics are initialised in.
    static juce::Array<const CliCommand*> commands;
    return commands;
}

bool CliCommand::decodeArguments (int argc, const char* const* argv, juce::StringArray& args, juce::String& problem)
{
    args.clear();

    // Paths and texts arrive as the bytes the shell passed; on this platform they are UTF-8.
    for (int i = 1; i < argc; ++i)
    {
        const auto length = std::strlen (argv[i]);

        // isValidString takes an int length, so the length is clamped to INT_MAX.
        if (! juce::CharPointer_UTF8::isValidString (argv[i], (int) juce::jmin (length, (size_t) INT_MAX)))
        {
            problem = "argument " + juce::String (i) + " is not valid UTF-8 text.";
            return false;
        }

        args.add (juce::String (juce::CharPointer_UTF8 (argv[i]), length));
    }

    return true;
}

const juce::Array<const CliCommand*>& CliCommand::all() { return registry(); }

const CliCommand* CliCommand::find (const juce::String& name)
{
    // When two commands share a name, the one registered first is returned.
    for (auto* command : registry())
        if (command->name == name)
            return command;

    return nullptr;
}

CliCommand::Registration::Registration (const CliCommand& command) { registry().add (&command); }

} // namespace vantrell::cli
