// Feeds arbitrary bytes to a copy from the disc-image drive as its cue sheet, beside an image of
// 30 sectors: the cue sheet parsers (libcdio's and the drive's own for INDEX 02 and later) and the
// rows made from what they read must neither crash, leak nor run away.
#include "FuzzSupport.h"
#include "drive/CDCopier.h"
#include "drive/ImageDrive.h"

namespace
{
/** Shows nothing and never stops the job. */
class QuietView final : public vantrell::DriveJobView
{
public:
    bool shouldStop() const override { return false; }
    void showStatus (const juce::String&) override {}
    void showProgress (double) override {}
    void showBuffer (double) override {}
    void showSpeed (const juce::String&) override {}
    void showTimes (const juce::String&, const juce::String&) override {}
};

const juce::File& imageFolder()
{
    static const vantrell::fuzz::RunFolder folder ("image-drive-cue");
    static const bool imageWritten = folder.folder.getChildFile (vantrell::ImageDrive::imageName)
                                         .replaceWithData (juce::MemoryBlock (30 * 2352, true).getData(), 30 * 2352);
    juce::ignoreUnused (imageWritten);
    return folder.folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& folder = imageFolder();
    folder.getChildFile (vantrell::ImageDrive::cueSheetName).replaceWithData (data, size);

    vantrell::CDItem project;
    project.reset();
    vantrell::fuzz::SilentInteraction ui;
    QuietView view;
    vantrell::ImageDrive drive (folder);
    vantrell::CDCopier (project, folder, ui).copy (drive, 0, view);
    return 0;
}
