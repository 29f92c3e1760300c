// Feeds arbitrary bytes to the cue-sheet reader: it must neither crash, leak nor run away, and
// a short CD-audio WAV beside the sheet lets FILE lines lead on to tracks and index points.
#include "FuzzSupport.h"
#include "import/CueSheet.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
const juce::File& runFolder()
{
    static const vantrell::fuzz::RunFolder folder ("cuesheet");
    static const bool audioWritten = [] {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
            folder.folder.getChildFile ("a.wav").createOutputStream().release(), 44100.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> silence (2, 588 * 200);
        silence.clear();
        return writer != nullptr && writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
    }();
    juce::ignoreUnused (audioWritten);
    return folder.folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto cue = runFolder().getChildFile ("disc.cue");
    cue.replaceWithData (data, size);

    vantrell::CDItem project;
    vantrell::fuzz::SilentInteraction ui;
    vantrell::cueSheet::load (cue, project, ui);
    return 0;
}
