// Feeds arbitrary bytes to the CD-Text reader as a CDTEXT.BIN: it must neither crash, leak
// nor run away, whatever the packs say.
#include "FuzzSupport.h"
#include "ddp/CDTextFile.h"

namespace
{
/** The file the reader reads. */
const juce::File& inputFile()
{
    static const vantrell::fuzz::RunFile input ("CDTEXT.BIN");
    return input.file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    inputFile().replaceWithData (data, size);

    vantrell::CDItem project;

    // Tracks 1 to 3 with their pause rows, as the DDP reader builds them before the CD-Text.
    for (int track = 1; track <= 3; ++track)
        for (int index = track == 1 ? 1 : 0; index <= 1; ++index)
        {
            vantrell::IndexItem row;
            row.track = track;
            row.index = index;
            project.insertRow (project.rowCount(), vantrell::makeRow (row));
        }

    vantrell::fuzz::SilentInteraction ui;
    vantrell::readCDTextFile (project, inputFile(), ui);
    return 0;
}
