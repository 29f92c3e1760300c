/*
 * Opens a row's source file through a format chosen by its extension, rejects audio a CD cannot
 * take, and confirms that the samples a row needs really exist. open() wraps the file in a
 * TrackingStream owned by the reader and starts counting short reads only once the header checks
 * pass; holds() consults that count after reading a range's last frame. FLAC files are probed with
 * a separate libFLAC decoder instead. checkProjectSources runs open() and holds() for each file
 * row, subtracting the samples the row before has already taken.
 */
#include "import/SourceAudio.h"

#include "core/RegularFile.h"
#include "import/CheckedAiffAudioFormat.h"
#include "import/RawAudioFormat.h"

#include <FLAC/stream_decoder.h>
#include <climits>

namespace vantrell
{

AcceptedFormat AcceptedFormat::forFileName (const juce::String& fileName)
{
    // The extension keeps its dot and ignores case, so "Song.WAV" yields ".wav".
    const auto extension = fileName.fromLastOccurrenceOf (".", true, false).toLowerCase();

    if (extension == ".wav")
        return { std::make_unique<juce::WavAudioFormat>(), "wave" };

    if (extension == ".aif" || extension == ".aiff" || extension == ".aifc")
        return { std::make_unique<CheckedAiffAudioFormat>(), "aif" };

    if (extension == ".flac")
        return { std::make_unique<juce::FlacAudioFormat>(), "flac" };

    // A null format and an empty kind for every other extension; open() then tries ".dat" itself.
    return {};
}

/** The file as the reader sees it, remembering when a read of samples came back short. For
    uncompressed audio any short read means that the file ends early. The FLAC decoder asks for
    more than it needs and looks ahead, so its reads tell nothing; FLAC files are probed with
    the decoder itself instead (flacDecodes). */
class SourceAudio::TrackingStream final : public juce::InputStream
{
public:
    TrackingStream (std::unique_ptr<juce::FileInputStream> sourceToUse, bool shortReadsCount)
        : source (std::move (sourceToUse)), watchable (shortReadsCount)
    {
    }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        const auto got = source->read (destBuffer, maxBytesToRead);

        // A zero-byte request never counts, and nothing counts until startWatching.
        if (watching && maxBytesToRead > 0 && got < maxBytesToRead)
            dry = true;

        return got;
    }

    /** From here on short reads count; the header may legitimately be read to the file's end. */
    void startWatching() noexcept
    {
        // A FLAC stream stays unwatched, so ranDry() never reports anything for it.
        watching = watchable;
        dry = false;
    }

    bool ranDry() const noexcept { return dry; }

private:
    std::unique_ptr<juce::FileInputStream> source;
    const bool watchable;
    bool watching = false;
    std::atomic<bool> dry { false };

    JUCE_DECLARE_NON_COPYABLE (TrackingStream)
};

namespace
{
/** True when libFLAC can seek to the sample, which it can only by decoding the frame that holds
    it: a file cut short has no such frame, whatever its stream header claims. */
bool flacDecodes (const juce::File& file, juce::int64 sample)
{
    struct Decoder
    {
        ~Decoder() { FLAC__stream_decoder_delete (decoder); }
        FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    } flac;

    if (flac.decoder == nullptr)
        return false;

    // Decoded audio is discarded and decoding errors are ignored; only whether the seek succeeds
    // matters.
    const auto write = [] (const FLAC__StreamDecoder*, const FLAC__Frame*, const FLAC__int32* const[], void*) {
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    };
    const auto error = [] (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};

    // The decoder opens the file by its path on its own, apart from the reader's stream.
    if (FLAC__stream_decoder_init_file (flac.decoder, file.getFullPathName().toRawUTF8(), write, nullptr, error,
                                        nullptr)
        != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return false;

    const auto found = FLAC__stream_decoder_seek_absolute (flac.decoder, (FLAC__uint64) sample) != 0;
    FLAC__stream_decoder_finish (flac.decoder);
    return found;
}
} // namespace

SourceAudio::SourceAudio (std::unique_ptr<juce::AudioFormatReader> readerToUse, TrackingStream& streamToWatch,
                          const juce::File& sourceFile, bool isFlacFile)
    : reader (std::move (readerToUse)), stream (&streamToWatch), file (sourceFile), fileName (file.getFileName()),
      isFlac (isFlacFile)
{
}

std::unique_ptr<SourceAudio> SourceAudio::open (const juce::File& file, juce::String& problem)
{
    const auto name = file.getFileName();
    const auto cannotOpen = "Error opening file " + name;

    if (! file.exists())
    {
        problem = cannotOpen + ".";
        return {};
    }

    if (! regularFile::exists (file))
    {
        problem = cannotOpen + ": it is not a regular file.";
        return {};
    }

    auto accepted = AcceptedFormat::forFileName (name);

    // The raw format is chosen only for ".dat" and only when no real format matched. Its reader
    // never fails and always reports the CD rate, two channels and integers, so none of the checks
    // below rejects such a file.
    if (accepted.format == nullptr && file.getFileExtension().equalsIgnoreCase (".dat"))
        accepted = { std::make_unique<RawAudioFormat>(), "DDP image" };

    if (accepted.format == nullptr)
    {
        problem = cannotOpen + ": it is not a WAV, AIFF, FLAC or DDP image file.";
        return {};
    }

    auto input = std::make_unique<juce::FileInputStream> (file);

    if (! input->openedOk())
    {
        problem = cannotOpen + ".";
        return {};
    }

    const auto isFlac = dynamic_cast<juce::FlacAudioFormat*> (accepted.format.get()) != nullptr;
    // Once created, the reader owns this stream; passing true asks the format to delete it if
    // opening fails. The pointer SourceAudio keeps is therefore valid only as long as its reader.
    auto* tracking = new TrackingStream (std::move (input), ! isFlac);
    std::unique_ptr<juce::AudioFormatReader> reader (accepted.format->createReaderFor (tracking, true));

    // Only the first failing check is reported, in this order; for example, a 48 kHz mono float
    // file is refused for its sample rate.
    if (reader == nullptr)
        problem = cannotOpen + ": it is not a valid " + accepted.kind + " file.";
    else if (reader->sampleRate != cd::sampleRate)
        problem =
            cannotOpen + ": its sample rate is " + juce::String (reader->sampleRate) + " Hz, a CD takes 44100 Hz only.";
    else if (reader->numChannels != 1 && reader->numChannels != 2)
        problem = cannotOpen + ": it has " + juce::String (reader->numChannels) + " channels, a CD takes one or two.";
    else if (reader->usesFloatingPointData)
        problem = cannotOpen + ": it holds floating-point samples, a CD takes integer samples only.";

    // problem must arrive empty: any text already in it makes even a good file return null.
    if (problem.isNotEmpty())
        return {};

    // Watching starts only now, after header parsing may have read to the file's end, and any
    // short read seen so far is cleared.
    tracking->startWatching();
    return std::unique_ptr<SourceAudio> (new SourceAudio (std::move (reader), *tracking, file, isFlac));
}

bool SourceAudio::ranDry() const noexcept { return stream->ranDry(); }

bool SourceAudio::holds (juce::int64 first, juce::int64 numFrames, juce::String& problem)
{
    // An empty range needs no file at all.
    if (numFrames <= 0)
        return true;

    const auto end = first + numFrames;

    // For example, first 1000 and numFrames 500 give an end of 1500; a header length of 1200 fails
    // here without any read.
    if (end > reader->lengthInSamples)
    {
        problem = "Error opening file " + fileName + ": it ends at " + timeOf (reader->lengthInSamples)
                  + ", before the audio its row asks for ends (" + timeOf (end) + ").";
        return false;
    }

    // One sample per channel, with a null entry ending the channel list.
    int sample[2] {};
    int* channels[] = { sample, sample + 1, nullptr };

    // Reading the single frame end-1 forces the reader to the range's last bytes. dry stays set
    // once any watched read comes back short, so an earlier short read also fails this check.
    const auto isThere = isFlac ? flacDecodes (file, end - 1)
                                : reader->read (channels, (int) reader->numChannels, end - 1, 1, false) && ! ranDry();

    if (! isThere)
    {
        problem = endedEarly (end);
        return false;
    }

    return true;
}

juce::String SourceAudio::endedEarly (juce::int64 endFrame) const
{
    return "Error opening file " + fileName + ": it holds less audio than its header says and ends before "
           + timeOf (endFrame) + ".";
}

juce::String SourceAudio::timeOf (juce::int64 sampleFrames)
{
    // Truncates to whole CD frames and clamps to INT_MAX before CDDuration formats the value.
    return CDDuration ((int) juce::jmin (sampleFrames / cd::samplesPerFrame, (juce::int64) INT_MAX)).toString();
}

juce::int64 SourceAudio::rowShareFrames (const IndexItem& row, int previousCarry)
{
    // For example, a row 10 frames long with carrySamples 100, after a row with carry 40, takes 10
    // × samplesPerFrame + 60 sample frames; a negative result becomes 0.
    return juce::jmax ((juce::int64) 0, (juce::int64) row.length.getTotalFrames() * cd::samplesPerFrame
                                            + row.carrySamples - previousCarry);
}

SourceAudio::Problem SourceAudio::checkProjectSources (const CDItem& project)
{
    auto previousCarry = 0;

    for (int i = 0; i < project.rowCount(); ++i)
    {
        const auto& row = *project.getRow (i);

        if (! row.isPause())
        {
            juce::String problem;
            // The row's start in its file, converted from CD frames to sample frames.
            const auto first = (juce::int64) row.fileOffset.getTotalFrames() * cd::samplesPerFrame;
            auto source = open (row.getSourceFile(), problem);

            if (source == nullptr || ! source->holds (first, rowShareFrames (row, previousCarry), problem))
                return { i, problem };
        }

        // Pauses also pass their carry on, so the row after a pause subtracts the pause's carry.
        previousCarry = row.carrySamples;
    }

    return {};
}

} // namespace vantrell
