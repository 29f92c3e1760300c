#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/** CD units shared by every part that turns frames into samples or bytes. */
namespace cd
{
constexpr int framesPerSecond = 75;
/** The two-second pause before a disc's first track, and the usual pause between tracks. */
constexpr int standardPauseFrames = 150;
constexpr int framesPerMinute = 4500;
constexpr int samplesPerFrame = 588;
constexpr int bytesPerFrame = 2352;
constexpr int dataSectorBytes = 2048;
constexpr double sampleRate = 44100.0;
} // namespace cd

/**
    A CD time value: a signed count of frames of 1/75 second. It is never clamped, so it can
    also hold differences. There are deliberately no comparison operators: callers compare
    getTotalFrames() so that the unit is always visible.
*/
class CDDuration
{
public:
    CDDuration() = default;
    explicit CDDuration (int totalFrames) noexcept : frames (totalFrames) {}
    CDDuration (int minutes, int seconds, int framesPart) noexcept
        : frames (minutes * cd::framesPerMinute + seconds * cd::framesPerSecond + framesPart)
    {
    }
    virtual ~CDDuration() = default;

    CDDuration (const CDDuration&) = default;
    CDDuration& operator= (const CDDuration&) = default;

    CDDuration operator+ (const CDDuration& other) const noexcept { return CDDuration (frames + other.frames); }
    CDDuration operator- (const CDDuration& other) const noexcept { return CDDuration (frames - other.frames); }
    CDDuration operator+= (const CDDuration& other) noexcept
    {
        frames += other.frames;
        return *this;
    }
    CDDuration operator-= (const CDDuration& other) noexcept
    {
        frames -= other.frames;
        return *this;
    }

    int getTotalFrames() const noexcept { return frames; }
    int getMinutes() const noexcept { return frames / cd::framesPerMinute; }
    int getSeconds() const noexcept { return (frames % cd::framesPerMinute) / cd::framesPerSecond; }
    int getFrames() const noexcept { return frames % cd::framesPerSecond; }

    /** "mm:ss:ff"; minutes grow past two digits, and each part keeps its own sign. */
    juce::String toString() const;

    /** Reads a plain frame count ("150", or "" for 0) or "mm:ss:ff" (frames 00 to 79 are
        accepted). Always writes result: 0 when the text is not understood. */
    static bool parse (const juce::String& text, CDDuration& result);

private:
    int frames = 0;
};

} // namespace vantrell
