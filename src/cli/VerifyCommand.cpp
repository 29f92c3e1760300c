/*
 * Implements the "verify" command-line subcommand. parse rejects unusable arguments. run resolves
 * the folder against the working directory and calls checkFileset with a terminal interaction,
 * printing each entry it reports. It then turns the outcome into an exit status. The command joins
 * the tool through a static Registration object built from the command description.
 */
#include "cli/CliCommand.h"
#include "cli/FilesetCheck.h"

#include <iostream>

namespace vantrell::cli
{

namespace
{
/** Returns what makes the arguments unusable, or empty. */
juce::String parse (const juce::StringArray& args)
{
    // A message is returned for any argument count other than one, or for a first argument
    // starting with "-" such as "-x".
    return args.size() != 1 || args[0].startsWith ("-") ? juce::String ("give exactly one fileset folder.")
                                                        : juce::String();
}

int run (const juce::StringArray& args)
{
    // Usage errors exit with 2, apart from 1 for a fileset that fails the check.
    if (const auto problem = parse (args); problem.isNotEmpty())
        return (std::cerr << "vantrell verify: " << problem << "\nTry \"vantrell verify --help\".\n", 2);

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    TerminalInteraction ui (TerminalInteraction::answerQuestions (false));
    juce::StringArray fileset;
    // The callback prints a line for each entry passed to it, with the file name run through
    // visible.
    const auto ok = checkFileset (folder, ui, fileset, [] (const checksumList::Entry& entry) {
        std::cout << TerminalInteraction::visible (entry.fileName) << ": OK\n";
    });

    return ok ? 0 : 1;
}

const CliCommand command {
    "verify", "check a DDP fileset and every checksum of its MD5 list",
    "Usage: vantrell verify DIR\n"
    "\n"
    "Reads the DDP fileset in DIR as the application does after writing one, then checks every\n"
    "line of MD5-Checksum.md5 against the files. Exit status 0 only when the fileset reads\n"
    "without an error or warning, and every file of it has a checksum in the list that matches.\n",
    run, parse
};

const CliCommand::Registration registration (command);
} // namespace

} // namespace vantrell::cli
