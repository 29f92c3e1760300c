#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/**
    Where a burn or copy job shows its state: the dialog's status field, bars and time fields,
    or the command line's terminal. Called on the job's thread; implementations take care of
    reaching their own thread.
*/
class DriveJobView
{
public:
    virtual ~DriveJobView() = default;

    /** True once the user asked the job to stop. */
    virtual bool shouldStop() const = 0;

    virtual void showStatus (const juce::String& text) = 0;

    /** 0..1; -1 shows activity without a value. */
    virtual void showProgress (double progress) = 0;

    /** The drive's buffer, 0..1. */
    virtual void showBuffer (double fill) = 0;

    /** The write speed as "%.1f x". */
    virtual void showSpeed (const juce::String& text) = 0;

    /** Elapsed and remaining time as "hh:mm:ss". */
    virtual void showTimes (const juce::String& elapsed, const juce::String& remaining) = 0;
};

/** The time fields of a job that started at start and has done progress (0..1) of its work:
    elapsed, and the estimate of what remains, "00:00:00" while there is no estimate under ten
    hours. */
void showJobTimes (DriveJobView& view, juce::Time start, double progress);

} // namespace vantrell
