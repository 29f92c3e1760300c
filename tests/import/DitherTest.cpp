#include "import/Dither.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrell;

namespace
{
constexpr double step24 = 1.0 / 8388608.0; // one step of the 24-bit scale

juce::AudioBuffer<float> constantBuffer (float left, float right, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), left, numSamples);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), right, numSamples);
    return buffer;
}

/** A slow sine well inside full scale, not on any grid. */
juce::AudioBuffer<float> sineBuffer (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        buffer.setSample (0, i, (float) (0.3 * std::sin (i * 0.01) + 0.0123456));
        buffer.setSample (1, i, (float) (0.2 * std::cos (i * 0.013) - 0.0345678));
    }
    return buffer;
}

/** Quantisation error of each sample of one channel, in steps of the 24-bit scale. */
std::vector<double> errorsInSteps (const juce::AudioBuffer<float>& before, const juce::AudioBuffer<float>& after,
                                   int channel)
{
    std::vector<double> errors;
    for (int i = 0; i < before.getNumSamples(); ++i)
        errors.push_back (((double) after.getSample (channel, i) - (double) before.getSample (channel, i)) / step24);
    return errors;
}

double mean (const std::vector<double>& v)
{
    double sum = 0;
    for (auto x : v)
        sum += x;
    return sum / (double) v.size();
}

double lagOneCorrelation (const std::vector<double>& v)
{
    const auto m = mean (v);
    double num = 0, den = 0;
    for (size_t i = 0; i < v.size(); ++i)
    {
        den += (v[i] - m) * (v[i] - m);
        if (i + 1 < v.size())
            num += (v[i] - m) * (v[i + 1] - m);
    }
    return num / den;
}

bool onGrid (const juce::AudioBuffer<float>& buffer, int stepsOf24)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto scaled = (double) buffer.getSample (c, i) * 8388608.0;
            if (scaled != std::floor (scaled) || std::fmod (scaled, stepsOf24) != 0.0)
                return false;
        }
    return true;
}
} // namespace

TEST (Dither, WithoutDitherTruncatesTowardMinusInfinity)
{
    struct Case
    {
        int wordLength;
        double in;
        double out;
    };
    const Case cases[] = {
        { 1, 0.5, 0.5 },
        { 1, 0.5 + 200 * step24, 0.5 },
        { 1, -(0.5 + 200 * step24), -0.5 - 256 * step24 },
        { 1, 1024 * step24 + 255 * step24, 1024 * step24 },
        { 2, 0.25 + 17 * step24, 0.25 + 16 * step24 }, // 20 bits: steps of 16
        { 2, -17 * step24, -32 * step24 },
    };

    for (auto& c : cases)
    {
        resetDither();
        auto buffer = constantBuffer ((float) c.in, (float) -c.in, 4);
        ditherTo16Bits (buffer, c.wordLength, 0, 0);
        EXPECT_EQ ((double) buffer.getSample (0, 3), c.out) << c.wordLength << " " << c.in;
        auto negated = constantBuffer ((float) -c.in, 0, 1);
        ditherTo16Bits (negated, c.wordLength, 0, 0);
        EXPECT_EQ ((double) buffer.getSample (1, 0), (double) negated.getSample (0, 0)) << "channels are treated alike";
    }
}

TEST (Dither, SixteenBitInputPassesUnchangedWithoutDither)
{
    resetDither();
    juce::AudioBuffer<float> buffer (2, 2000);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2000; ++i)
            buffer.setSample (c, i, (float) (random.nextInt (65536) - 32768) / 32768.0f);

    juce::AudioBuffer<float> copy (buffer);
    ditherTo16Bits (buffer, 1, 0, 0);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (c), copy.getReadPointer (c), 2000 * sizeof (float)), 0);

    // All three settings 0: nothing at all happens, not even the 24-bit truncation.
    auto untouched = constantBuffer (0.123456789f, -0.987654321f, 16);
    ditherTo16Bits (untouched, 0, 0, 0);
    EXPECT_EQ (untouched.getSample (0, 15), 0.123456789f);
    EXPECT_EQ (untouched.getSample (1, 15), -0.987654321f);

    // 24 bits with triangular dither: the mask is 0, so no dither is added, but values between
    // the 24-bit steps are still truncated toward zero onto them.
    auto grid24 = constantBuffer ((float) (12345 * step24), (float) (-777.75 * step24), 64);
    ditherTo16Bits (grid24, 0, 1, 0);
    EXPECT_EQ ((double) grid24.getSample (0, 63), 12345 * step24);
    EXPECT_EQ ((double) grid24.getSample (1, 63), -777 * step24);
}

TEST (Dither, TriangularDitherStaysWithinOneStepAndRoundsOnAverage)
{
    resetDither();
    const auto before = sineBuffer (100000);
    auto after = before;
    ditherTo16Bits (after, 1, 1, 0);

    EXPECT_TRUE (onGrid (after, 256));

    for (int c = 0; c < 2; ++c)
    {
        const auto errors = errorsInSteps (before, after, c);
        // dither h - a + a' lies in -127..383; after clearing 8 bits the error is inside this range
        for (auto e : errors)
            ASSERT_TRUE (e > -383.0 && e < 384.0) << e;

        // Rounding on average (plain truncation would be off by -127.5 steps), with the noise
        // power of triangular dither plus quantisation: (2 * 65535 + 65535) / 12 steps^2.
        EXPECT_NEAR (mean (errors), 0.0, 3.0);
        double power = 0;
        for (auto e : errors)
            power += e * e;
        EXPECT_NEAR (std::sqrt (power / (double) errors.size()), 128.0, 8.0);

        // Fresh random values each sample: the error is white.
        EXPECT_NEAR (lagOneCorrelation (errors), 0.0, 0.05);
    }
}

TEST (Dither, DitherMakesTheAverageFollowLevelsBelowOneStep)
{
    // 100 steps of the 24-bit scale lie below half a 16-bit step: without dither they are lost.
    resetDither();
    auto plain = constantBuffer ((float) (100 * step24), 0.0f, 50000);
    ditherTo16Bits (plain, 1, 0, 0);
    EXPECT_EQ (plain.getMagnitude (0, 0, 50000), 0.0f);

    auto dithered = constantBuffer ((float) (100 * step24), 0.0f, 50000);
    ditherTo16Bits (dithered, 1, 1, 0);
    double sum = 0;
    for (int i = 0; i < 50000; ++i)
        sum += dithered.getSample (0, i) / step24;
    EXPECT_NEAR (sum / 50000, 100.0, 4.0);
}

TEST (Dither, HighPassDitherReusesThePreviousRandomValue)
{
    resetDither();
    const auto before = sineBuffer (100000);
    auto after = before;
    ditherTo16Bits (after, 1, 2, 0);

    const auto errors = errorsInSteps (before, after, 0);
    EXPECT_NEAR (mean (errors), 0.0, 3.0);
    // d[n] = h - a[n-1] + a[n]: neighbouring values share one random value with opposite sign.
    EXPECT_LT (lagOneCorrelation (errors), -0.25);
}

TEST (Dither, NoiseShapingMovesErrorAwayFromLowFrequencies)
{
    // Error power at a few frequencies below 4 kHz (Hann-windowed DFT of 8192-sample segments).
    auto lowBandPower = [] (const std::vector<double>& e) {
        constexpr size_t segment = 8192;
        double power = 0;
        for (double hz : { 300.0, 1000.0, 3000.0 })
            for (size_t start = 0; start + segment <= e.size(); start += segment)
            {
                double re = 0, im = 0;
                for (size_t n = 0; n < segment; ++n)
                {
                    const auto window =
                        0.5 - 0.5 * std::cos (2 * juce::MathConstants<double>::pi * (double) n / segment);
                    const auto phase = 2 * juce::MathConstants<double>::pi * hz * (double) n / 44100.0;
                    re += window * e[start + n] * std::cos (phase);
                    im -= window * e[start + n] * std::sin (phase);
                }
                power += re * re + im * im;
            }
        return power;
    };

    const auto before = sineBuffer (65536);
    double power[4];
    for (int shaping = 0; shaping <= 3; ++shaping)
    {
        resetDither();
        auto after = before;
        ditherTo16Bits (after, 1, 1, shaping);
        EXPECT_TRUE (onGrid (after, 256)) << shaping;
        power[shaping] = lowBandPower (errorsInSteps (before, after, 1));
    }

    for (int shaping = 1; shaping <= 3; ++shaping)
        EXPECT_LT (power[shaping], power[0] / 4) << shaping;
}

TEST (Dither, ResetClearsTheErrorFeedback)
{
    // Leave error feedback behind with a shaped, dithered signal.
    resetDither();
    auto loud = sineBuffer (4096);
    ditherTo16Bits (loud, 1, 1, 2);

    auto silenceBeforeReset = constantBuffer (0, 0, 64);
    ditherTo16Bits (silenceBeforeReset, 1, 0, 2);
    EXPECT_GT (silenceBeforeReset.getMagnitude (0, 64), 0.0f) << "feedback from earlier audio reaches silence";

    ditherTo16Bits (loud, 1, 1, 2);
    resetDither();
    auto silence = constantBuffer (0, 0, 4096);
    silence.clear();
    ditherTo16Bits (silence, 1, 0, 2);
    EXPECT_FALSE (silence.hasBeenCleared());
    EXPECT_EQ (silence.getMagnitude (0, 4096), 0.0f);
}

TEST (Dither, MonoBufferIsQuantisedLikeTheLeftChannel)
{
    resetDither();
    juce::AudioBuffer<float> mono (1, 8);
    juce::FloatVectorOperations::fill (mono.getWritePointer (0), (float) (0.5 + 200 * step24), 8);
    ditherTo16Bits (mono, 1, 0, 0);
    EXPECT_EQ (mono.getSample (0, 7), 0.5f);
}
