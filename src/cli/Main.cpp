/*
 * Entry point of the command-line tool. It decodes the raw arguments and answers --help and
 * --version itself. Anything else is taken as the name of a registered command, which runs with
 * the remaining arguments. Usage problems print the overview to stderr and end with status 2; help
 * that was asked for goes to stdout with status 0.
 */
#include "cli/CliCommand.h"
#include "core/AppInfo.h"

#include <iostream>

using vantrell::cli::CliCommand;

namespace
{
void printOverview (std::ostream& out)
{
    out << "Usage: vantrell <command> [options]\n"
           "\n"
           "Prepares, checks and delivers the DDP master of an audio CD.\n"
           "\n"
           "Commands:\n";

    // Pads each name to ten columns so the summaries line up: "make" gets six spaces after it. A
    // name of ten or more characters is not cut short.
    for (auto* command : CliCommand::all())
        out << "  " << command->name.paddedRight (' ', 10) << command->summary << "\n";

    out << "\n"
           "Options:\n"
           "  --help       show this text; \"vantrell <command> --help\" shows a command's options\n"
           "  --version    show the program's version\n";
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    // A failure to decode the arguments is a usage problem, so it ends with status 2 like the
    // checks below.
    if (juce::String problem; ! CliCommand::decodeArguments (argc, argv, args, problem))
    {
        std::cerr << "vantrell: " << problem << "\n";
        return 2;
    }

    if (args.isEmpty())
    {
        printOverview (std::cerr);
        return 2;
    }

    if (args[0] == "--help" || args[0] == "-h")
    {
        printOverview (std::cout);
        return 0;
    }

    if (args[0] == "--version")
    {
        std::cout << "vantrell " << vantrell::appVersion << "\n";
        return 0;
    }

    auto* command = CliCommand::find (args[0]);

    if (command == nullptr)
    {
        std::cerr << "vantrell: unknown command \"" << args[0] << "\"\n\n";
        printOverview (std::cerr);
        return 2;
    }

    juce::StringArray rest (args);
    rest.remove (0);

    // A help flag anywhere after the command name wins over running it. For example, "vantrell
    // make --out x --help" prints make's usage and writes nothing.
    if (rest.contains ("--help") || rest.contains ("-h"))
    {
        std::cout << command->usage;
        return 0;
    }

    return command->run (rest);
}
