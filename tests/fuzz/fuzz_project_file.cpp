// Project files are outside input: whatever a file holds, loading it must end in a project or a
// clear message, never in a crash, a hang or an overflow.
#include "FuzzSupport.h"
#include "project/ProjectFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // One file for the whole run.
    static const vantrell::fuzz::RunFile input (".json");
    input.file.replaceWithData (data, size);

    vantrell::CDItem project;
    juce::String error;
    vantrell::projectFile::load (input.file, project, error, vantrell::projectFile::SourceCheck::everyRow);
    return 0;
}
