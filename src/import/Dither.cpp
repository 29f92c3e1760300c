/*
 * Quantises the first two channels of a buffer onto the grid of a 24, 20 or 16-bit word, with
 * optional triangular or high-pass triangular dither and error-feedback noise shaping, all worked
 * at the 24-bit integer scale. Each channel's error history, its previous random draw and the
 * generator live in one process-wide state. A call copies that state under the lock, works without
 * it, and stores what it ends with back. The file also converts floats to 16-bit steps and clears
 * the feedback.
 */
#include "import/Dither.h"

#include <cmath>
#include <mutex>
#include <random>

namespace vantrell
{

namespace
{
constexpr int historyLength = 9;
// At this scale a sample of 1.0 becomes 8388608.
constexpr double fullScale = 8388608.0; // 2^23: samples are handled at the 24-bit scale

struct ChannelState
{
    juce::int64 previousRandom = 0;
    juce::int64 lastError = 0;
    // Holds past quantisation errors: slot 0 is the newest, and older ones move up one slot per
    // sample.
    double history[historyLength] = {}; // newest first
};

struct DitherState
{
    ChannelState channel[2];

    // Four draws per sample frame form one serial chain, so the generator's step sets the pace
    // of every 24-bit conversion: a modulus of 2^32 needs no division, and the draws take bits
    // 16 to 30, the well-mixed upper half.
    std::linear_congruential_engine<uint32_t, 1664525u, 1013904223u, 0u> random { 1u };
};

std::mutex stateLock;
DitherState sharedState;

struct ShapingFilter
{
    int taps;
    double coefficients[historyLength];
};

const ShapingFilter shapingFilters[] = {
    { 5, { 2.033, -2.165, 1.959, -1.590, 0.6149 } },
    { 9, { 2.847, -4.685, 6.214, -7.184, 6.639, -5.032, 3.263, -1.632, 0.4191 } },
    { 9, { 2.412, -3.370, 3.937, -4.174, 3.353, -2.205, 1.281, -0.569, 0.0847 } },
};

// Returns the low bits that the word length drops at the 24-bit scale: 8 bits for 16-bit words, 4
// for 20-bit words, none for 24-bit words.
juce::int64 maskForWordLength (int code)
{
    switch (code)
    {
        case 1: return 0xff;
        case 2: return 0x0f;
        default: return 0;
    }
}

// Out-of-range and NaN samples are pinned so that the integer conversion stays defined.
juce::int64 toFixed (float sample)
{
    const auto x = (double) sample * fullScale;

    if (std::isnan (x))
        return 0;

    // The clamp is to the 32-bit integer range, not to ±2^23, so loud samples stay loud until the
    // mask cuts them.
    return (juce::int64) juce::jlimit (-2147483648.0, 2147483647.0, x);
}

template <typename Engine>
juce::int64 draw (Engine& random, juce::int64 mask)
{
    // Keeps 15 bits of the draw, then the mask trims them to the width of one step. For 24 bits
    // the mask is 0, so every draw is 0.
    return (juce::int64) ((random() >> 16) & 0x7fff) & mask;
}

// Returns the weighted sum of past errors, truncated toward zero. The caller subtracts it from the
// sample, so earlier rounding errors are fed back.
juce::int64 shapingOffset (ChannelState& state, const ShapingFilter& filter)
{
    std::memmove (state.history + 1, state.history, sizeof (double) * (historyLength - 1));
    state.history[0] = (double) state.lastError;

    auto sum = 0.0;

    for (int k = 0; k < filter.taps; ++k)
        sum += filter.coefficients[k] * state.history[k];

    return (juce::int64) sum;
}
} // namespace

void ditherTo16Bits (juce::AudioBuffer<float>& buffer, int wordLengthCode, int ditherMode, int shapingCode)
{
    if (wordLengthCode == 0 && ditherMode == 0 && shapingCode == 0)
        return;

    const auto mask = maskForWordLength (wordLengthCode);
    // This is half a step: 128 for 16 bits, 8 for 20 bits, and 0 for 24 bits.
    const auto half = (mask + 1) / 2;
    const auto* filter = shapingCode >= 1 && shapingCode <= 3 ? &shapingFilters[shapingCode - 1] : nullptr;
    const auto numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() < 1 || numSamples <= 0)
        return;

    // Works on a copy so the lock is held only for the two copies.
    DitherState state;
    {
        const std::lock_guard<std::mutex> lock (stateLock);
        state = sharedState;
    }

    // A mono buffer is quantised as the left side of a pair whose right side is thrown away.
    float spare = 0.0f;
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        auto& rightSample = right != nullptr ? right[i] : spare;
        float* samples[2] = { left + i, &rightSample };
        juce::int64 value[2] = { toFixed (*samples[0]), toFixed (*samples[1]) };
        juce::int64 dither[2] = { 0, 0 };

        if (ditherMode > 0)
        {
            juce::int64 subtracted[2];

            for (int c = 0; c < 2; ++c)
                subtracted[c] = ditherMode == 1 ? draw (state.random, mask) : state.channel[c].previousRandom;

            for (int c = 0; c < 2; ++c)
            {
                const auto fresh = draw (state.random, mask);
                state.channel[c].previousRandom = fresh;
                // Example for 16 bits: half is 128, so with subtracted 200 and fresh 10 the dither
                // is -62. Adding half then flooring makes the step a rounding.
                dither[c] = half - subtracted[c] + fresh;
            }
        }

        for (int c = 0; c < 2; ++c)
        {
            if (filter != nullptr)
                value[c] -= shapingOffset (state.channel[c], *filter);

            // In two's complement this floors toward minus infinity. Example: 300 + 128 = 428, and
            // 428 & ~0xff gives 256.
            const auto quantised = (value[c] + dither[c]) & ~mask;
            *samples[c] = (float) ((double) quantised / fullScale);
            // The error is measured after shaping, so the filter sees what it added.
            state.channel[c].lastError = quantised - value[c];
        }
    }

    // What this call ends with replaces the shared state.
    const std::lock_guard<std::mutex> lock (stateLock);
    sharedState = state;
}

void toSixteenBitSteps (const float* source, int* destination, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        destination[i] = juce::jlimit (-32768, 32767, juce::roundToInt (source[i] * 32768.0f)) * 65536;
}

// Only the error feedback is cleared; the generator and each channel's previous draw carry on.
void resetDither()
{
    const std::lock_guard<std::mutex> lock (stateLock);

    for (auto& channel : sharedState.channel)
    {
        channel.lastError = 0;
        std::fill (std::begin (channel.history), std::end (channel.history), 0.0);
    }
}

} // namespace vantrell
