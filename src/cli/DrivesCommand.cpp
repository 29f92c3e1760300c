/*
 * Implements the drives subcommand. It takes no arguments and prints the drives fit for burning,
 * then those fit for copying, each with the --drive argument that names it.
 */
#include "cli/CliCommand.h"
#include "drive/DriveCatalogue.h"

#include <iostream>

namespace vantrell::cli
{

namespace
{
int run (const juce::StringArray& args)
{
    if (! args.isEmpty())
    {
        std::cerr << "vantrell drives: unknown argument " << args[0] << ".\nTry \"vantrell drives --help\".\n";
        return 2;
    }

    // The disc-image drive in these lists points at the default image folder.
    SystemDriveCatalogue catalogue (SystemDriveCatalogue::defaultImageFolder());

    if (! catalogue.initialise())
    {
        std::cerr << "vantrell drives: Unable to initialize CD writing engine.\n";
        return 1;
    }

    // Each pair joins a purpose with its heading, so burning is always listed before copying.
    for (auto [purpose, heading] :
         { std::pair { DrivePurpose::burning, "Burning:" }, std::pair { DrivePurpose::copying, "Copying:" } })
    {
        std::cout << heading << "\n";

        // Each line prints the address after "--drive", so it can be pasted into burn or copy.
        for (auto& entry : catalogue.listDrives (purpose))
            std::cout << "  " << entry.name << "\t--drive " << entry.address << "\n";
    }

    return 0;
}

const CliCommand command { "drives", "list the drives that burn and copy, as the dialogs' device lists show them",
                           "Usage: vantrell drives\n"
                           "\n"
                           "Lists the drives that can burn a test CD and those that can copy an audio CD, each\n"
                           "with the --drive argument that names it; the disc-image drive comes last, on its\n"
                           "default folder.\n",
                           run };

const CliCommand::Registration registration (command);
} // namespace

} // namespace vantrell::cli
