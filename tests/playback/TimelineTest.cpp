/*
 * Checks that a laid-out project plays as the disc it describes. loadTimeline turns the project
 * into segments of a MultipleAudioTransportSource, and renderToCDBytes plays them offline in
 * IMAGE.DAT's layout. That lets whole discs be compared byte for byte with the DDP writer, with
 * sox for 24-bit sources, and for length and positions at 48 kHz. NumberedTimeline then drives the
 * transport directly with in-memory segments whose samples tell where they came from, to test
 * block joins, seeking, the end of playback and an empty timeline; the last test loads a project
 * with a missing file.
 */
#include "playback/TimelineFixtures.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

namespace
{
/** A disc of 16-bit sources: pauses after carries, index offsets, a mono file, and one file
    split over two rows (an index point) whose first row ends with 100 carry samples. */
struct SixteenBitDisc : TimelineDisc
{
    // The rows are added after the base constructor's reset, so they follow row 0, the 150-frame
    // pause the disc starts with. The fourth and fifth fileRow arguments are whole frames and
    // carry samples, so a row holds frames * 588 + carry samples, and the next row from the same
    // position is shorter by that carry.
    explicit SixteenBitDisc (const TemporaryFolder& tmp)
    {
        const auto a = makeCDTone (tmp / "a.wav", 44200);
        const auto b = makeTone (tmp / "b-mono.wav", 30000, "-r 44100 -c 1 -b 16");
        const auto c = makeTone (tmp / "c.flac", 60000, "-r 44100 -c 2 -b 16");

        add (fileRow (1, 1, a, 75, 100, 10)); // 75 * 588 + 100 = 44200
        add (pauseRow (2, 0, 150));           // follows a carry of 100
        add (fileRow (2, 1, b, 51, 12, 10));  // 51 * 588 + 12 = 30000
        add (pauseRow (3, 0, 150));
        add (fileRow (3, 1, c, 40, 100, 10));
        // c's second row starts at frame 40, after the first row's 40 frames: 60000 - 40 * 588 =
        // 36480 = 62 * 588 + 24 samples remain, less the 100 the first row already carried.
        add (fileRow (3, 2, c, 62, 24, 0, 40)); // 62 * 588 + 24 - 100 samples from frame 40 on
    }
};

// Counts 16-bit values, not frames: stereo frame n holds left at 2n and right at 2n + 1.
juce::int16 sampleAt (const juce::MemoryBlock& block, size_t index)
{
    return static_cast<const juce::int16*> (block.getData())[index];
}
} // namespace

// Block sizes 441 and 1000 do not divide a 588-sample frame, so block edges fall inside frames and
// across row joins; the disc must still render to IMAGE.DAT exactly, with files read directly or
// through the read-ahead thread.
TEST (Timeline, RenderedInOddBlockSizesItEqualsTheImageSampleForSample)
{
    TemporaryFolder tmp;
    SixteenBitDisc disc (tmp);
    const auto image = disc.writeImage (tmp / "ddp");
    ASSERT_GT (image.getSize(), 0u);

    juce::TimeSliceThread readAhead ("audio file preview");
    readAhead.startThread();

    struct Case
    {
        int blockSize;
        juce::TimeSliceThread* thread;
    };

    for (auto c : { Case { 441, nullptr }, Case { 512, &readAhead }, Case { 1000, nullptr }, Case { 441, &readAhead } })
    {
        SCOPED_TRACE (juce::String (c.blockSize) + (c.thread != nullptr ? " with read-ahead" : " read directly"));
        MultipleAudioTransportSource transport;
        const auto loaded = loadTimeline (transport, disc.project, c.thread, disc.ui);
        ASSERT_TRUE (loaded.complete);
        EXPECT_TRUE (loaded.problems.isEmpty()) << loaded.problems.joinIntoString ("\n");

        // Each stereo frame takes four bytes in the image, so the transport's length times four
        // must equal the image size.
        EXPECT_EQ (transport.getTotalLength() * 4, (juce::int64) image.getSize()) << "the whole timeline's length";

        const auto rendered = renderToCDBytes (transport, 44100.0, c.blockSize);
        EXPECT_EQ (firstDifference (rendered, image), -1)
            << "rendered " << rendered.getSize() << " bytes, image " << image.getSize();
        EXPECT_FALSE (transport.isPlaying());
        EXPECT_TRUE (transport.hasFinished());
    }

    EXPECT_TRUE (disc.ui.boxes.empty());
}

// Sources deeper than 16 bits are dithered, so they may differ from sox's undithered (-D)
// conversion by one step, while the 16-bit file between them must come out bit-exact.
TEST (Timeline, DeeperSourcesPlayDitheredWithinOneStepOfSoxAndShallowOnesUntouched)
{
    TemporaryFolder tmp;
    TimelineDisc disc;
    const auto d = makeTone (tmp / "d.flac", 30000, "-r 44100 -c 2 -b 24");
    const auto e = makeTone (tmp / "e-mono.wav", 20000, "-r 44100 -c 1 -b 24");
    const auto f = makeCDTone (tmp / "f.wav", 588 * 20);
    disc.add (fileRow (1, 1, d, 51, 12));
    disc.add (fileRow (2, 1, f, 20, 12)); // a 16-bit neighbour stays undithered
    disc.add (fileRow (3, 1, e, 34, 20)); // 34 * 588 + 20 - 12 = 20000
    disc.project.layoutProject();

    MultipleAudioTransportSource transport;
    loadTimeline (transport, disc.project, nullptr, disc.ui);
    const auto rendered = renderToCDBytes (transport, 44100.0, 700);

    juce::MemoryBlock expected;
    // Row 0's pause, the three files converted without dither, and padding for the partial last
    // frame: 30000 + 11760 + 20000 = 61760 = 105 * 588 + 20, which leaves 588 - 20 samples to
    // fill.
    for (auto& part :
         { silenceBytes (150 * 588), soxCDAudio (d, tmp.get(), { "-D" }), soxCDAudio (f, tmp.get(), { "-D" }),
           soxCDAudio (e, tmp.get(), { "-D" }), silenceBytes (588 - 20) })
        expected.append (part.getData(), part.getSize());

    ASSERT_EQ (rendered.getSize(), expected.getSize());
    int worst = 0, differing = 0;

    for (size_t i = 0; i < rendered.getSize() / 2; ++i)
    {
        const auto diff = std::abs ((int) sampleAt (rendered, i) - (int) sampleAt (expected, i));
        worst = juce::jmax (worst, diff);
        differing += diff != 0 ? 1 : 0;
    }

    EXPECT_LE (worst, 1);
    EXPECT_GT (differing, 1000) << "24-bit audio must be dithered, not just rounded";

    // f starts after row 0's 150 * 588 = 88200 samples and d's 30000, at (88200 + 30000) * 4 =
    // 472800 bytes.
    const auto fStart = (150 * 588 + 30000) * 4;
    // f's 20 frames must match sox bit for bit, so dither is applied per source and not over the
    // whole output.
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (rendered.getData()) + fStart, 588 * 20 * 4),
               soxCDAudio (f, tmp.get(), { "-D" }));
}

TEST (Timeline, AtFortyEightKilohertzTheLengthAndPositionsScale)
{
    TemporaryFolder tmp;
    SixteenBitDisc disc (tmp);
    disc.project.layoutProject();

    MultipleAudioTransportSource transport;
    loadTimeline (transport, disc.project, nullptr, disc.ui);
    const auto cdLength = transport.getTotalLength();
    // The timeline's 44.1 kHz sample count scaled to 48 kHz.
    const auto expected = (double) cdLength * 48000.0 / 44100.0;

    const auto rendered = renderToCDBytes (transport, 48000.0, 512);
    EXPECT_NEAR ((double) rendered.getSize() / 4.0, expected, 512.0);

    // Track 1's tone still sounds after resampling.
    const auto toneStart = (size_t) ((150 + 10) * 588 * 48000LL / 44100 + 1000) * 2;
    // toneStart skips row 0's 150 frames and a's 10-frame index offset, scaled to 48 kHz, then
    // 1000 samples more into the tone; the factor 2 turns frames into 16-bit values.
    int loudest = 0;

    for (size_t i = toneStart; i < toneStart + 2000; ++i)
        loudest = juce::jmax (loudest, std::abs ((int) sampleAt (rendered, i)));

    EXPECT_GT (loudest, 10000);

    // Positions count output samples and convert both ways.
    transport.prepareToPlay (512, 48000.0);
    EXPECT_NEAR ((double) transport.getTotalLength(), expected, 1.0);

    for (const auto seconds : { 0.5, 2.0, 3.4567, 5.0 })
    {
        SCOPED_TRACE (seconds);
        transport.setPositionSeconds (seconds);
        EXPECT_NEAR ((double) transport.getNextReadPosition(), seconds * 48000.0, 1.0);
        EXPECT_NEAR (transport.getPositionSeconds(), seconds, 1.0 / 48000.0);
    }

    const auto prepared = transport.getTotalLength();
    transport.releaseResources();
    EXPECT_EQ (transport.getTotalLength(), prepared) << "released, the timeline stays for the next device";
}

//==============================================================================
namespace
{
/** Segments whose samples are their own numbers (segment k, sample i: k * 10000 + i, scaled),
    so that any sample of the output says where it came from. */
struct NumberedTimeline
{
    // length is the sample count of the in-memory source; start and end bound the part of it the
    // segment plays, end excluded.
    struct Range
    {
        int length, start, end;
    };

    // Each range becomes a stereo MemoryAudioSource segment holding value (k, i) at sample i, or
    // zeros for the silent segment, and expected gets samples start to end - 1 of it, so expected
    // is exactly what the timeline should play.
    explicit NumberedTimeline (std::vector<Range> ranges)
    {
        for (int k = 0; k < (int) ranges.size(); ++k)
        {
            auto& r = ranges[(size_t) k];
            juce::AudioBuffer<float> samples (2, r.length);

            for (int i = 0; i < r.length; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    samples.setSample (ch, i, k == silentSegment ? 0.0f : value (k, i));

            auto segment = std::make_unique<TimelineSegment>();
            segment->source = std::make_unique<juce::MemoryAudioSource> (samples, true);
            segment->startSample = r.start;
            segment->endSample = r.end;
            transport.addSegment (std::move (segment), nullptr, 44100.0, 1.0);

            for (int i = r.start; i < r.end; ++i)
                expected.push_back (k == silentSegment ? 0.0f : value (k, i));
        }
    }

    // The + 1 keeps sample 0 of segment 0 off zero, and each value is an integer below 2^24
    // divided by a power of two, so it is exact in float and equality checks can be exact; value
    // (2, 50) is 20051 / 65536.
    static float value (int k, int i) { return (float) (k * 10000 + i + 1) / 65536.0f; }

    /** Plays numSamples from the current position in blocks of blockSize. */
    std::vector<float> play (int blockSize, int numSamples)
    {
        // Only channel 0 is kept; the last block may run past numSamples, and its extra samples
        // are dropped.
        std::vector<float> out;
        juce::AudioBuffer<float> block (2, blockSize);
        transport.startPlayback();

        while ((int) out.size() < numSamples)
        {
            transport.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, blockSize));

            for (int i = 0; i < blockSize && (int) out.size() < numSamples; ++i)
                out.push_back (block.getSample (0, i));
        }

        return out;
    }

    static constexpr int silentSegment = 1;
    MultipleAudioTransportSource transport;
    std::vector<float> expected; ///< the timeline as the concatenation of the ranges
};

// Samples faded in after playback starts; the tests compare exactly only from here on.
constexpr int fade = 256;
} // namespace

// These ranges make 700 + 333 + 840 + 10 = 1883 samples, and block sizes from 1 past that total
// put block edges everywhere, including inside the 10-sample last segment.
TEST (Timeline, BlocksJoinTheRangesWhereverTheBlockBoundariesFall)
{
    for (const auto blockSize : { 1, 7, 256, 300, 1000, 5000 })
    {
        SCOPED_TRACE (blockSize);
        // The second segment is a pause; the third starts inside its source.
        NumberedTimeline t ({ { 700, 0, 700 }, { 333, 0, 333 }, { 900, 50, 890 }, { 400, 10, 20 } });
        t.transport.prepareToPlay (blockSize, 44100.0);
        const auto total = (int) t.expected.size();
        ASSERT_EQ (t.transport.getTotalLength(), total);

        const auto out = t.play (blockSize, total);

        // The start fades in over the first 256 samples and is exact from there on.
        EXPECT_EQ (out[0], 0.0f);
        for (int i = 0; i < fade; ++i)
            EXPECT_LE (std::abs (out[(size_t) i]), std::abs (t.expected[(size_t) i]) + 1.0e-6f) << i;

        for (int i = fade; i < total; ++i)
            ASSERT_EQ (out[(size_t) i], t.expected[(size_t) i]) << "sample " << i;

        EXPECT_EQ (t.transport.getNextReadPosition(), total);
        EXPECT_TRUE (t.transport.hasFinished());
        EXPECT_FALSE (t.transport.isPlaying());
    }
}

TEST (Timeline, SeekingLandsInTheRightSegmentAndPastTheEndChangesNothing)
{
    struct Case
    {
        const char* what;
        juce::int64 seekTo;
        juce::int64 positionAfter; ///< -1: where it stood before
    };

    // The timeline is 1883 samples long; seeks onto or past the end, or before the start, leave
    // the position at the 400 set first.
    const Case cases[] = {
        { "into the first segment", 123, 123 },
        { "into the pause", 700 + 200, 900 },
        { "onto the join of pause and third segment", 1033, 1033 },
        { "into the third segment's range", 1500, 1500 },
        { "onto the last sample", 700 + 333 + 840 + 9, 700 + 333 + 840 + 9 },
        { "onto the end", 700 + 333 + 840 + 10, -1 },
        { "past the end", 1000000, -1 },
        { "before the start", -5, -1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NumberedTimeline t ({ { 700, 0, 700 }, { 333, 0, 333 }, { 900, 50, 890 }, { 400, 10, 20 } });
        t.transport.prepareToPlay (64, 44100.0);
        t.transport.setNextReadPosition (400);
        t.transport.setNextReadPosition (c.seekTo);
        const auto position = c.positionAfter < 0 ? 400 : c.positionAfter;
        EXPECT_EQ (t.transport.getNextReadPosition(), position);

        const auto remaining = (int) t.expected.size() - (int) position;
        const auto out = t.play (64, remaining);

        for (int i = fade; i < remaining; ++i)
            ASSERT_EQ (out[(size_t) i], t.expected[(size_t) (position + i)]) << "sample " << i << " after the seek";
    }
}

// 1100 samples plus one block plays past the end, which stops playback; setting a position then
// clears the finished state, and the next start plays from there.
TEST (Timeline, TheEndStopsPlaybackAndTheNextStartBeginsWhereThePositionWasSet)
{
    NumberedTimeline t ({ { 500, 0, 500 }, { 100, 0, 100 }, { 500, 0, 500 } });
    t.transport.prepareToPlay (128, 44100.0);
    t.play (128, 1100 + 128);
    EXPECT_FALSE (t.transport.isPlaying());
    EXPECT_TRUE (t.transport.hasFinished());

    // Blocks after the end are silent.
    juce::AudioBuffer<float> block (2, 128);
    t.transport.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 128));
    EXPECT_EQ (block.getMagnitude (0, 128), 0.0f);

    t.transport.setNextReadPosition (700);
    EXPECT_FALSE (t.transport.hasFinished());
    const auto out = t.play (128, 300);
    EXPECT_TRUE (t.transport.isPlaying());

    for (int i = fade; i < 300; ++i)
        ASSERT_EQ (out[(size_t) i], t.expected[(size_t) (700 + i)]) << i;
}

// Starting with no segments is refused, and getNextAudioBlock overwrites the block with silence
// instead of leaving it: the 1.0 put at sample 3 must be gone.
TEST (Timeline, AnEmptyTimelineStaysSilentAndDoesNotStart)
{
    MultipleAudioTransportSource transport;
    transport.prepareToPlay (256, 44100.0);
    transport.startPlayback();
    EXPECT_FALSE (transport.isPlaying());
    EXPECT_EQ (transport.getTotalLength(), 0);
    EXPECT_EQ (transport.getNextReadPosition(), 0);

    juce::AudioBuffer<float> block (2, 256);
    block.applyGain (0.0f);
    block.setSample (0, 3, 1.0f);
    transport.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 256));
    EXPECT_EQ (block.getMagnitude (0, 256), 0.0f);
}

// Loading stops at gone.wav with one error box, while a file that is too short is only recorded in
// problems.
TEST (Timeline, AMissingFileStopsTheRebuildWithTheApplicationsMessage)
{
    TemporaryFolder tmp;
    TimelineDisc disc;
    const auto a = makeCDTone (tmp / "a.wav", 588 * 20);
    (tmp / "junk.wav").replaceWithText ("not audio at all");
    disc.add (fileRow (1, 1, a, 20, 0, 10));
    // junk.wav loads but holds fewer samples than its 20 frames ask for; that is recorded in
    // problems and loading goes on.
    disc.add (fileRow (2, 1, tmp / "junk.wav", 20, 0, 0));
    disc.add (fileRow (3, 1, tmp / "gone.wav", 20, 0, 10));
    disc.add (fileRow (4, 1, a, 20));
    disc.project.layoutProject();
    disc.ui.answer ("OK");

    MultipleAudioTransportSource transport;
    const auto loaded = loadTimeline (transport, disc.project, nullptr, disc.ui);

    EXPECT_FALSE (loaded.complete);
    ASSERT_EQ (disc.ui.boxes.size(), 1u);
    EXPECT_EQ (disc.ui.boxes[0].title, "Error!");
    EXPECT_EQ (disc.ui.boxes[0].text, "File " + (tmp / "gone.wav").getFullPathName() + " does not exist.");
    EXPECT_EQ (disc.ui.boxes[0].buttons, juce::StringArray ("OK"));
    // Raw PCM is the last format asked, so anything reads; what is too short is told.
    EXPECT_EQ (loaded.problems,
               juce::StringArray ("File " + (tmp / "junk.wav").getFullPathName() + " is shorter than row 2 needs."));

    // What came before stays: row 0, a's offset and audio, the short row, and the offset of
    // the missing row.
    EXPECT_EQ (transport.getTotalLength(), (150 + 10 + 20 + 20 + 10) * 588);
}
