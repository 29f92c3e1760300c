// Audio file headers are outside input: whatever a file holds, checking it must end in a row or
// a clear message, never in a crash.
#include "import/AudioFileImport.h"

#include <cstdint>

namespace
{
class AnsweringInteraction final : public vantrell::UserInteraction
{
public:
    int showMessage (const vantrell::MessageBox&) override { return 0; }
    juce::Array<juce::File> chooseFiles (const vantrell::FileChooserRequest&) override { return {}; }
    bool runJob (const vantrell::JobWindow&, const std::function<void (vantrell::JobProgress&)>&) override
    {
        return false;
    }
};

/** One folder for the whole run, removed when the fuzzer exits. */
struct InputFolder
{
    InputFolder() { folder.createDirectory(); }
    ~InputFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("fuzz-audio-import");
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static InputFolder input;

    if (size == 0)
        return 0;

    // The first byte picks the reader, the rest is the file.
    const char* extensions[] = { ".wav", ".aiff", ".aifc", ".flac" };
    const auto file = input.folder.getChildFile (juce::String ("input") + extensions[data[0] % 4]);
    file.replaceWithData (data + 1, size - 1);

    AnsweringInteraction ui;
    vantrell::CDItem project;
    project.reset();
    auto row = project.rowCount();
    juce::String refusedRates;
    vantrell::addAudioFile (project, ui, file, row, refusedRates, {});
    return 0;
}
