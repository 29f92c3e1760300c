/*
 * Formats a job's elapsed time and a linear estimate of its remaining time as hh:mm:ss and passes
 * both to the view.
 */
#include "drive/DriveJobView.h"

namespace vantrell
{

namespace
{
juce::String clockText (double seconds)
{
    const auto total = (juce::int64) std::abs (seconds);
    return juce::String::formatted ("%02d:%02d:%02d", (int) (total / 3600 % 24), (int) (total / 60 % 60),
                                    (int) (total % 60));
}
} // namespace

void showJobTimes (DriveJobView& view, juce::Time start, double progress)
{
    const auto elapsed = (juce::Time::getCurrentTime() - start).inSeconds();
    // The estimate scales elapsed time by the share still undone: 60 s at progress 0.25 gives 180
    // s. No progress gives -1.
    const auto remaining = progress > 0 ? elapsed * (1.0 - progress) / progress : -1.0;
    view.showTimes (clockText (elapsed),
                    remaining >= 0 && remaining < 10 * 3600 ? clockText (remaining) : juce::String ("00:00:00"));
}

} // namespace vantrell
