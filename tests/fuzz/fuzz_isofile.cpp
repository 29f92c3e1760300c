// Feeds arbitrary bytes to ISOfile as a data-session image: finding, copying and relocating
// the volume must neither crash nor leak, whatever its descriptors, path tables and
// directories claim.
#include "FuzzSupport.h"
#include "ddp/ISOfile.h"

namespace
{
const juce::File& imageFile()
{
    static const vantrell::fuzz::RunFile image (".iso");
    return image.file;
}

const juce::File& copyFile()
{
    static const vantrell::fuzz::RunFile copy ("-copy.iso");
    return copy.file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    imageFile().replaceWithData (data, size);
    copyFile().deleteFile();

    const vantrell::ISOfile image (imageFile());
    const auto primary = image.findPrimaryDescriptor();
    const auto mastered = image.masteredStart();

    image.copyVolumeTo (copyFile(), juce::jmax ((juce::int64) 0, primary - 32768));

    // Move the volume to the start of the disc and to some session start.
    image.relocate (mastered > 0 ? mastered : -12000 * 2048);
    return 0;
}
