// Audio file headers are outside input: whatever a file holds, checking it must end in a row or
// a clear message, never in a crash.
#include "FuzzSupport.h"
#include "import/AudioFileImport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // One folder for the whole run.
    static const vantrell::fuzz::RunFolder input ("fuzz-audio-import");

    if (size == 0)
        return 0;

    // The first byte picks the reader, the rest is the file.
    const char* extensions[] = { ".wav", ".aiff", ".aifc", ".flac" };
    const auto file = input.folder.getChildFile (juce::String ("input") + extensions[data[0] % 4]);
    file.replaceWithData (data + 1, size - 1);

    vantrell::fuzz::SilentInteraction ui;
    vantrell::CDItem project;
    project.reset();
    auto row = project.rowCount();
    juce::String refusedRates;
    vantrell::addAudioFile (project, ui, file, row, refusedRates, {});
    return 0;
}
