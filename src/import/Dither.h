#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vantrell
{

/**
    Quantises the first two channels of a float buffer (samples in -1..1) in place so that,
    once converted to integers, every value lies on a step of the chosen word length; the one
    routine that the DDP writer, playback and the test-CD burner share.

    wordLengthCode: 0 = 24 bits, 1 = 16 bits, 2 = 20 bits (other values act as 0).
    ditherMode: 0 = none, 1 = triangular, 2 and up = high-pass triangular (each sample reuses
    the previous sample's random value).
    shapingCode: 0 = none, 1 = 5-tap filter, 2 and 3 = 9-tap filters (other values act as 0).
    With all three 0 the buffer is left untouched. The DDP writer uses 1, 1, 0.

    Error feedback and the random sequence are process-wide state shared by all callers. Any
    thread may call: each call works on a copy of that state taken under a short lock and puts
    it back when done, so concurrent calls (playback and a DDP job) never race, though their
    feedback still mixes, and the audio thread never waits for a long call.
*/
void ditherTo16Bits (juce::AudioBuffer<float>& buffer, int wordLengthCode, int ditherMode, int shapingCode);

/** The three codes of ditherTo16Bits as one value. */
struct DitherSettings
{
    int wordLengthCode = 0;
    int ditherMode = 0;
    int shapingCode = 0;
};

/** What the DDP image is made with, and so what playback uses to sound like it: 16 bits,
    triangular dither, no noise shaping. */
inline constexpr DitherSettings imageDitherSettings { 1, 1, 0 };

inline void ditherTo16Bits (juce::AudioBuffer<float>& buffer, DitherSettings settings)
{
    ditherTo16Bits (buffer, settings.wordLengthCode, settings.ditherMode, settings.shapingCode);
}

/** Converts float samples to the integers a 16-bit writer takes (the 16-bit value in the upper
    half), rounding to the nearest step and clipping. The library's own conversion scales by
    2^31 - 1, which puts large 16-bit steps one below where they belong. Any thread. */
void toSixteenBitSteps (const float* source, int* destination, int numFrames) noexcept;

/** Clears the shared error feedback, so that no earlier audio colours what follows. Called at
    the start of every DDP job, of playback and of a burn. Any thread. */
void resetDither();

} // namespace vantrell
