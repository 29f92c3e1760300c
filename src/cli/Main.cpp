#include "core/AppInfo.h"

#include <juce_core/juce_core.h>

#include <iostream>

namespace
{
const char* const usage =
    "Usage: vantrell <command> [options]\n"
    "\n"
    "Prepares and checks the DDP master of an audio CD.\n"
    "\n"
    "Options:\n"
    "  --help       show this text\n"
    "  --version    show the program's version\n";
}

int main (int argc, char* argv[])
{
    const juce::StringArray args (argv + 1, argc - 1);

    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h")
    {
        std::cout << usage;
        return args.isEmpty() ? 1 : 0;
    }

    if (args[0] == "--version")
    {
        std::cout << "vantrell " << vantrell::appVersion << "\n";
        return 0;
    }

    std::cerr << "vantrell: unknown command '" << args[0] << "'\n" << usage;
    return 2;
}
