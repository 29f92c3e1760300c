// Feeds arbitrary bytes to the CD-Text reader as a CDTEXT.BIN: it must neither crash, leak
// nor run away, whatever the packs say.
#include "ddp/CDTextFile.h"

namespace
{
/** Answers every box with its first button, as a user clicking "OK" would. */
class SilentInteraction final : public vantrell::UserInteraction
{
public:
    int showMessage (const vantrell::MessageBox&) override { return 0; }
    juce::Array<juce::File> chooseFiles (const vantrell::FileChooserRequest&) override { return {}; }
    bool runJob (const vantrell::JobWindow&, const std::function<void (vantrell::JobProgress&)>&) override { return false; }
};

/** The file the reader reads, removed again when the run ends. */
struct InputFile
{
    ~InputFile() { file.deleteFile(); }
    const juce::File file = juce::File::createTempFile ("CDTEXT.BIN");
};

const juce::File& inputFile()
{
    static const InputFile input;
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

    SilentInteraction ui;
    vantrell::readCDTextFile (project, inputFile(), ui);
    return 0;
}
