// The command line is outside input: whatever bytes a script passes, taking them apart must end
// in a command's options or a usage message, never in a crash.
#include "cli/CliCommand.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The arguments are the input split at its zero bytes, after a program name.
    std::vector<std::string> strings { "vantrell" };
    strings.emplace_back();

    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            strings.emplace_back();
        else
            strings.back() += (char) data[i];
    }

    std::vector<const char*> argv;

    for (auto& s : strings)
        argv.push_back (s.c_str());

    juce::StringArray args;
    juce::String problem;

    if (! vantrell::cli::CliCommand::decodeArguments ((int) argv.size(), argv.data(), args, problem) || args.isEmpty())
        return 0;

    if (const auto* command = vantrell::cli::CliCommand::find (args[0]))
    {
        args.remove (0);
        command->checkArguments (args);
    }

    return 0;
}
