#include "cli/CliCommand.h"

namespace vantrell::cli
{

static juce::Array<const CliCommand*>& registry()
{
    static juce::Array<const CliCommand*> commands;
    return commands;
}

const juce::Array<const CliCommand*>& CliCommand::all() { return registry(); }

const CliCommand* CliCommand::find (const juce::String& name)
{
    for (auto* command : registry())
        if (command->name == name)
            return command;

    return nullptr;
}

CliCommand::Registration::Registration (const CliCommand& command) { registry().add (&command); }

} // namespace vantrell::cli
