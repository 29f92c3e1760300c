/*
 * Exercises RawAudioFormat, which reads and writes headerless 16-bit little-endian PCM at 44100
 * Hz, and DummyAudioFormat, whose reader gives only silence. Readers are fed from memory blocks or
 * from files made by sox through runTool, and their samples are compared value for value with the
 * WAV reader's. Writers are pointed at memory streams, files, or a stream that refuses every
 * write. The last tests check the format facts, and check that the project's readerFormats falls
 * back to raw PCM for bytes no other format claims.
 */
#include "import/DummyAudioFormat.h"
#include "import/RawAudioFormat.h"
#include "project/CDItem.h"
#include "support/ExternalTool.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace vantrell;
using vantrell::test::runTool;
using vantrell::test::TemporaryFolder;

namespace
{
// The stream keeps its own copy of the bytes, and passing true lets the format delete the stream
// if no reader can be made.
std::unique_ptr<juce::AudioFormatReader> rawReaderFor (const juce::MemoryBlock& bytes)
{
    RawAudioFormat format;
    return std::unique_ptr<juce::AudioFormatReader> (
        format.createReaderFor (new juce::MemoryInputStream (bytes, true), true));
}

// writeShort writes little-endian and the values alternate left, right, so each pair of shorts is
// one stereo frame.
juce::MemoryBlock littleEndianFrames (std::initializer_list<int16_t> samples)
{
    juce::MemoryOutputStream out;

    for (auto s : samples)
        out.writeShort (s);

    return out.getMemoryBlock();
}

/** An output stream that refuses every write, like a full disk. */
struct FailingStream final : juce::OutputStream
{
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return 0; }
    // A false return from write is the only failure signal the writer gets from this stream.
    bool write (const void*, size_t) override { return false; }
};

// The rate is fixed at 44100 Hz with no metadata. A writer that is made takes over the stream,
// which is why the tests pass streams created with new.
std::unique_ptr<juce::AudioFormatWriter> rawWriterFor (juce::OutputStream* stream, int channels, int bits = 16)
{
    RawAudioFormat format;
    return std::unique_ptr<juce::AudioFormatWriter> (
        format.createWriterFor (stream, 44100.0, (unsigned int) channels, bits, {}, 0));
}
} // namespace

// The 10 bytes hold two 4-byte stereo frames and a leftover half frame, so the length is 2. Each
// 16-bit sample comes out in the top half of a 32-bit int: 1 reads as 65536 and -32768 as -32768 *
// 65536.
TEST (RawAudioFormat, LengthCountsWholeFramesAndSamplesKeepTheirValue)
{
    auto bytes = littleEndianFrames ({ 1, -1, 32767, -32768 });
    bytes.append ("\x12\x34", 2);
    const auto reader = rawReaderFor (bytes);

    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "Raw data file");
    EXPECT_EQ (reader->lengthInSamples, 2);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_EQ (reader->sampleRate, 44100.0);

    // Ask for one frame more than there is: the partial frame at the end is never delivered.
    int left[3] = { 7, 7, 7 }, right[3] = { 7, 7, 7 };
    int* channels[] = { left, right };
    ASSERT_TRUE (reader->readSamples (channels, 2, 0, 0, 3));
    EXPECT_EQ (left[0], 65536);
    EXPECT_EQ (right[0], -65536);
    EXPECT_EQ (left[1], 32767 * 65536);
    EXPECT_EQ (right[1], -32768 * 65536);
    // The third frame requested lies past the data and is written as zero, replacing the 7s.
    EXPECT_EQ (left[2], 0);
    EXPECT_EQ (right[2], 0);
}

TEST (RawAudioFormat, ReadingPastTheEndGivesSilenceAfterTheData)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < 200; ++i)
        out.writeShort ((short) (i + 1));

    const auto reader = rawReaderFor (out.getMemoryBlock());
    ASSERT_EQ (reader->lengthInSamples, 100);

    std::vector<int> left (1010, 5), right (1010, 5);
    int* channels[] = { left.data(), right.data() };
    // Frames go to offset 10 of the destination. Only 100 exist, so destination slots 110 to 1009
    // must be filled with zeros.
    ASSERT_TRUE (reader->readSamples (channels, 2, 10, 0, 1000));

    EXPECT_EQ (left[9], 5) << "samples before the start offset are left alone";
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ (left[(size_t) i + 10], (2 * i + 1) * 65536) << i;
        ASSERT_EQ (right[(size_t) i + 10], (2 * i + 2) * 65536) << i;
    }
    for (size_t i = 110; i < 1010; ++i)
        ASSERT_TRUE (left[i] == 0 && right[i] == 0) << i;

    // Starting beyond the end delivers nothing but silence; a missing channel is skipped.
    int* leftOnly[] = { left.data(), nullptr };
    // File position 500 lies past the 100 frames, so the left destination is zeroed from slot 0 on
    // and the null right pointer is skipped.
    ASSERT_TRUE (reader->readSamples (leftOnly, 2, 0, 500, 20));
    EXPECT_EQ (left[0], 0);
}

TEST (RawAudioFormat, ReadsWhatSoxWritesAsRawPcm)
{
    TemporaryFolder temp;
    const auto wav = temp / "sweep.wav", raw = temp / "sweep";
    // 0.5 s at 44100 Hz gives the 22050 frames checked below; the second sox call drops the header
    // and keeps the same samples as signed 16-bit little-endian.
    ASSERT_TRUE (runTool ({ "sox", "-n", "-r", "44100", "-b", "16", "-c", "2", wav.getFullPathName(), "synth", "0.5",
                            "sine", "100-9000", "sine", "440", "gain", "-1" }));
    ASSERT_TRUE (runTool (
        { "sox", wav.getFullPathName(), "-t", "raw", "-e", "signed", "-b", "16", "-L", raw.getFullPathName() }));

    // The project's format manager finds the WAV reader for the WAV and raw PCM for the rest.
    CDItem project;
    std::unique_ptr<juce::AudioFormatReader> wavReader (
        project.readerFormats.createReaderFor (wav.createInputStream()));
    std::unique_ptr<juce::AudioFormatReader> rawReader (
        project.readerFormats.createReaderFor (raw.createInputStream()));
    ASSERT_NE (wavReader, nullptr);
    ASSERT_NE (rawReader, nullptr);
    EXPECT_EQ (wavReader->getFormatName(), "WAV file");
    EXPECT_EQ (rawReader->getFormatName(), "Raw data file");
    ASSERT_EQ (rawReader->lengthInSamples, wavReader->lengthInSamples);
    ASSERT_EQ (rawReader->lengthInSamples, 22050);

    const auto n = (int) rawReader->lengthInSamples;
    std::vector<int> a[2] = { std::vector<int> ((size_t) n), std::vector<int> ((size_t) n) };
    auto b = a;
    // Odd block boundaries on purpose: the reader reads 1440 frames at a time.
    for (int start = 0; start < n; start += 3001)
    {
        // With steps of 3001, the last chunk starts at 21007 and holds 22050 - 21007 = 1043
        // frames.
        const auto count = juce::jmin (3001, n - start);
        int* rawChannels[] = { a[0].data() + start, a[1].data() + start };
        int* wavChannels[] = { b[0].data() + start, b[1].data() + start };
        ASSERT_TRUE (rawReader->read (rawChannels, 2, start, count, false));
        ASSERT_TRUE (wavReader->read (wavChannels, 2, start, count, false));
    }

    EXPECT_TRUE (a[0] == b[0]);
    EXPECT_TRUE (a[1] == b[1]);
}

TEST (RawAudioFormat, WritesWhatSoxWritesAsRawPcm)
{
    TemporaryFolder temp;
    const auto wav = temp / "in.wav", soxRaw = temp / "sox.raw", ours = temp / "ours.raw";
    // 0.3 s gives 13230 frames of 4 bytes each, the 52920 bytes checked below.
    ASSERT_TRUE (runTool ({ "sox", "-n", "-r", "44100", "-b", "16", "-c", "2", wav.getFullPathName(), "synth", "0.3",
                            "square", "220", "whitenoise", "gain", "-3" }));
    ASSERT_TRUE (runTool (
        { "sox", wav.getFullPathName(), "-t", "raw", "-e", "signed", "-b", "16", "-L", soxRaw.getFullPathName() }));

    juce::WavAudioFormat wavFormat;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wavFormat.createReaderFor (wav.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    {
        // The writer lives only inside this block. Destroying it there also destroys the file
        // stream it owns, so the bytes are written out before the file is read back.
        auto writer = rawWriterFor (ours.createOutputStream().release(), 2);
        ASSERT_NE (writer, nullptr);
        // A count of -1 asks for every sample the reader has.
        ASSERT_TRUE (writer->writeFromAudioReader (*reader, 0, -1));
    }

    juce::MemoryBlock expected, actual;
    ASSERT_TRUE (soxRaw.loadFileAsData (expected));
    ASSERT_TRUE (ours.loadFileAsData (actual));
    EXPECT_EQ (actual.getSize(), (size_t) 13230 * 4);
    EXPECT_TRUE (actual == expected);
}

TEST (RawAudioFormat, WriterChannelsAndBitDepths)
{
    juce::MemoryOutputStream stream;
    // 24 and 8 bits are refused without writing anything, so the stream on the stack is never
    // taken over.
    EXPECT_EQ (rawWriterFor (&stream, 2, 24), nullptr);
    EXPECT_EQ (rawWriterFor (&stream, 2, 8), nullptr);
    EXPECT_EQ (stream.getDataSize(), 0u);

    // Only the top 16 bits of each 32-bit sample are kept, with no rounding: 0x12345678 gives
    // 0x1234, -65536 gives -1, 0x80000000 gives -32768 and 65535 gives 0.
    const int left[] = { 0x12345678, -65536, 0x7fffffff };
    const int right[] = { 0x00010000, (int) 0x80000000, 65535 };

    struct Case
    {
        int channels;
        std::vector<const int*> buffers;
        std::vector<int16_t> expected;
    };
    // Buffer lists end with nullptr, and the output is interleaved frame by frame: the first case
    // reads left, right, left, right, left, right.
    const Case cases[] = {
        { 2, { left, right, nullptr }, { 0x1234, 1, -1, -32768, 32767, 0 } },
        { 2, { left, nullptr }, { 0x1234, 0x1234, -1, -1, 32767, 32767 } }, // mono buffer: first channel twice
        { 1, { left, nullptr }, { 0x1234, -1, 32767 } },                    // two bytes per frame
        { 1, { left, right, nullptr }, { 0x1234, -1, 32767 } },
    };

    for (auto& c : cases)
    {
        auto* out = new juce::MemoryOutputStream();
        auto writer = rawWriterFor (out, c.channels);
        ASSERT_NE (writer, nullptr);
        // The non-const copy gives write the pointer-array type it takes.
        auto buffers = c.buffers;
        ASSERT_TRUE (writer->write (buffers.data(), 3));
        ASSERT_EQ (out->getDataSize(), c.expected.size() * 2);
        juce::MemoryInputStream in (out->getData(), out->getDataSize(), false);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (in.readShort(), c.expected[i]) << c.channels << " channels, sample " << i;
    }
}

TEST (RawAudioFormat, WriterStopsForGoodAfterAFailure)
{
    const int samples[] = { 1 << 16, 2 << 16 };
    const int* buffers[] = { samples, samples, nullptr };

    // The first write already fails because the stream accepts no bytes.
    auto failing = rawWriterFor (new FailingStream(), 2);
    EXPECT_FALSE (failing->write (buffers, 2));

    auto* out = new juce::MemoryOutputStream();
    // 4293918720 / 4 is 1073479680 stereo frames of 4 bytes each; the refusal comes from the count
    // alone, so no sample is read.
    auto writer = rawWriterFor (out, 2);
    // One call that would reach 4 GiB less 1 MiB is refused before any byte is touched...
    EXPECT_FALSE (writer->write (buffers, (int) (4293918720LL / 4)));
    // ...and the writer refuses everything after it.
    EXPECT_FALSE (writer->write (buffers, 2));
    // Neither the refused call nor the one after it reached the stream.
    EXPECT_EQ (out->getDataSize(), 0u);
}

TEST (RawAudioFormat, FormatFacts)
{
    RawAudioFormat raw;
    DummyAudioFormat dummy;
    EXPECT_EQ (raw.getFormatName(), "Raw data file");
    EXPECT_EQ (dummy.getFormatName(), "Dummy data file");
    // The single empty extension, together with canHandleFile, means raw takes a file without an
    // extension such as IMAGE but not song.wav.
    EXPECT_EQ (raw.getFileExtensions(), juce::StringArray { juce::String() });
    EXPECT_EQ (dummy.getFileExtensions(), juce::StringArray { juce::String() });
    EXPECT_TRUE (raw.canHandleFile (juce::File ("/tmp/IMAGE")));
    EXPECT_FALSE (raw.canHandleFile (juce::File ("/tmp/song.wav")));
    EXPECT_TRUE (raw.canDoMono());
    EXPECT_FALSE (dummy.canDoMono());
    EXPECT_TRUE (raw.canDoStereo() && dummy.canDoStereo());
    EXPECT_FALSE (raw.isCompressed() || dummy.isCompressed());
    EXPECT_EQ (raw.getPossibleSampleRates(), juce::Array<int> { 44100 });
    EXPECT_EQ (raw.getPossibleBitDepths(), juce::Array<int> { 16 });
    juce::MemoryOutputStream notTaken;
    // The dummy format never makes a writer, so the stack stream is not taken over.
    EXPECT_EQ (dummy.createWriterFor (&notTaken, 44100.0, 2, 16, {}, 0), nullptr);
}

TEST (RawAudioFormat, ProjectFormatsReadRandomBytesAsRawPcm)
{
    CDItem project;
    // Raw is the last known format, so createReaderFor tries it only after the others; it is also
    // not the default format.
    EXPECT_EQ (project.readerFormats.getKnownFormat (project.readerFormats.getNumKnownFormats() - 1)->getFormatName(),
               "Raw data file");
    EXPECT_NE (project.readerFormats.getDefaultFormat()->getFormatName(), "Raw data file");

    juce::MemoryBlock noise (4000);
    // These 4000 random bytes are not claimed by any other format here, and they read as 1000 raw
    // frames of 4 bytes.
    juce::Random (42).fillBitsRandomly (noise.getData(), noise.getSize());
    std::unique_ptr<juce::AudioFormatReader> reader (
        project.readerFormats.createReaderFor (std::make_unique<juce::MemoryInputStream> (noise, false)));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "Raw data file");
    EXPECT_EQ (reader->lengthInSamples, 1000);
}

TEST (DummyAudioFormat, DeliversSilenceOfTheLengthItsUserSets)
{
    DummyAudioFormat format;
    // The dummy reader needs no stream and starts with length 0; its user sets the length, here
    // 588, one CD frame.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (nullptr, false));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "Dummy data file");
    EXPECT_EQ (reader->lengthInSamples, 0);
    reader->lengthInSamples = 588;

    juce::AudioBuffer<float> buffer (2, 600);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, 600);

    // Reading 588 samples clears exactly those in both channels, so samples 588 to 599 keep 0.25.
    reader->read (&buffer, 0, 588, 0, true, true);
    EXPECT_EQ (buffer.getMagnitude (0, 588), 0.0f);
    EXPECT_EQ (buffer.getSample (0, 588), 0.25f);
    EXPECT_EQ (buffer.getSample (1, 599), 0.25f);
}
