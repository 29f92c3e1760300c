/*
 * Implements the terminal's UserInteraction. Message boxes are printed to stderr with control
 * characters escaped and are counted by their titles. Questions are answered by the rule given at
 * construction. runJob starts the job on a worker thread, and the calling thread polls its status
 * and progress every 100 ms until it ends. A SIGINT handler is installed only while the job runs;
 * it sets a flag that the job sees through shouldStop.
 */
#include "cli/TerminalInteraction.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace vantrell::cli
{

namespace
{
// Shared by the signal handler, the worker thread and the polling thread, which is why it is
// atomic.
std::atomic<bool> interrupted { false };

extern "C" void onInterrupt (int) { interrupted = true; }

/** Terminals show "\r\n" as a line break like the windows do; any other control character is
    shown escaped, since texts from files and servers must not be able to drive the terminal. */
juce::String forTerminal (const juce::String& text)
{
    return TerminalInteraction::visible (text.replace ("\r\n", "\n"));
}

class TerminalProgress final : public JobProgress
{
public:
    explicit TerminalProgress (const juce::String& initialStatus) : status (initialStatus) {}

    // The job polls this; it becomes true after Ctrl-C during runJob.
    bool shouldStop() const override { return interrupted; }

    void setProgress (double proportion) override { value = proportion; }

    // status is set on the worker thread and read by the polling thread, so both sides take the
    // lock.
    void setStatus (const juce::String& text) override
    {
        const juce::ScopedLock sl (lock);
        status = text;
    }

    juce::String getStatus() const
    {
        const juce::ScopedLock sl (lock);
        return status;
    }

    // Stays at -1 until the job first reports progress, so no percentage is shown before then. The
    // worker writes it and the polling thread reads it.
    std::atomic<double> value { -1.0 };

private:
    juce::CriticalSection lock;
    juce::String status;
};
} // namespace

juce::String TerminalInteraction::visible (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto c : text)
    {
        // Catches C0 controls other than line feed and tab, plus DEL and the C1 range. For
        // example, ESC (0x1b) is shown as "\x1B", so terminal sequences appear as text and are not
        // carried out.
        const auto isControl = (c < 0x20 && c != '\n' && c != '\t') || (c >= 0x7f && c < 0xa0);

        if (isControl)
            result << "\\x" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 2);
        else
            result << juce::String::charToString (c);
    }

    return result;
}

TerminalInteraction::TerminalInteraction (AnswerRule ruleToUse) : rule (std::move (ruleToUse)) {}

TerminalInteraction::AnswerRule TerminalInteraction::answerQuestions (bool yesToAll)
{
    return [yesToAll] (const MessageBox& box) {
        // Only a box offering both Yes and No is decided by yesToAll. Any other box with several
        // buttons gets its first button.
        if (box.buttons.contains ("Yes") && box.buttons.contains ("No"))
            return juce::String (yesToAll ? "Yes" : "No");

        return box.buttons[0];
    };
}

int TerminalInteraction::showMessage (const MessageBox& box)
{
    // The counts go by title alone, which lets make fail an import when any error box was shown.
    if (box.title == "Error!" || box.title == "Error")
        ++errors;
    else if (box.title == "Warning!")
        ++warnings;

    if (box.title.isNotEmpty())
        std::cerr << forTerminal (box.title) << "\n";

    std::cerr << forTerminal (box.text) << "\n";

    // A box with one button or none needs no choice: it returns index 0, or -1 when it has no
    // buttons.
    if (box.buttons.size() <= 1)
    {
        std::cerr << std::endl;
        return box.buttons.isEmpty() ? -1 : 0;
    }

    const auto chosen = rule (box);
    std::cerr << "-> " << forTerminal (chosen) << "\n" << std::endl;
    // Returns -1 when the rule names a button the box does not have.
    return box.buttons.indexOf (chosen);
}

juce::Array<juce::File> TerminalInteraction::chooseFiles (const FileChooserRequest&)
{
    // Files come from the command line; there is no one to ask.
    return {};
}

bool TerminalInteraction::runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job)
{
    // Reset so that a Ctrl-C from an earlier job does not cancel this one.
    interrupted = false;
    auto* previousHandler = std::signal (SIGINT, onInterrupt);

    TerminalProgress progress (window.status);
    juce::WaitableEvent finished;
    std::thread worker ([&] {
        job (progress);
        finished.signal();
    });

    // On a terminal the percentage is redrawn in place; in a log every tenth gets a line.
    const auto showBar = isatty (STDERR_FILENO) != 0;
    juce::String shownStatus;
    int shownPercent = -1;
    std::cerr << forTerminal (window.title) << std::endl;

    for (bool done = false; ! done;)
    {
        // Waits at most 100 ms, so the display is refreshed about ten times a second. One more
        // pass runs after the job ends, which still prints its last status.
        done = finished.wait (100);

        if (const auto status = progress.getStatus(); status != shownStatus)
        {
            shownStatus = status;
            shownPercent = -1;
            // "\r\033[K" returns to the start of the line and clears it, so the status replaces
            // the percentage drawn there.
            std::cerr << (showBar ? "\r\033[K" : "") << forTerminal (status) << std::endl;
        }

        if (progress.value < 0.0)
            continue;

        const auto percent = juce::roundToInt (progress.value * 100.0);

        if (showBar)
            std::cerr << "\r" << percent << " %" << std::flush;
        else if (percent / 10 != shownPercent / 10)
            std::cerr << percent / 10 * 10 << " %" << std::endl;

        shownPercent = percent;
    }

    worker.join();

    if (showBar)
        std::cerr << "\r\033[K" << std::flush;

    std::signal (SIGINT, previousHandler);
    // Returns false when Ctrl-C came during the job, after the previous handler has been restored.
    return ! interrupted;
}

} // namespace vantrell::cli
