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
std::atomic<bool> interrupted { false };

extern "C" void onInterrupt (int) { interrupted = true; }

/** Terminals show "\r\n" as a line break like the windows do; a bare "\r" would overwrite. */
juce::String forTerminal (const juce::String& text) { return text.replace ("\r\n", "\n"); }

class TerminalProgress final : public JobProgress
{
public:
    bool shouldStop() const override { return interrupted; }

    void setProgress (double proportion) override { value = proportion; }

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

    std::atomic<double> value { -1.0 };

private:
    juce::CriticalSection lock;
    juce::String status;
};
} // namespace

TerminalInteraction::TerminalInteraction (AnswerRule ruleToUse) : rule (std::move (ruleToUse)) {}

TerminalInteraction::AnswerRule TerminalInteraction::answerQuestions (bool yesToAll)
{
    return [yesToAll] (const MessageBox& box) {
        if (box.buttons.contains ("Yes") && box.buttons.contains ("No"))
            return juce::String (yesToAll ? "Yes" : "No");

        return box.buttons[0];
    };
}

int TerminalInteraction::showMessage (const MessageBox& box)
{
    if (box.title == "Error!" || box.title == "Error")
        ++errors;

    if (box.title.isNotEmpty())
        std::cerr << box.title << "\n";

    std::cerr << forTerminal (box.text) << "\n";

    if (box.buttons.size() <= 1)
    {
        std::cerr << std::endl;
        return box.buttons.isEmpty() ? -1 : 0;
    }

    const auto chosen = rule (box);
    std::cerr << "-> " << chosen << "\n" << std::endl;
    return box.buttons.indexOf (chosen);
}

juce::Array<juce::File> TerminalInteraction::chooseFiles (const FileChooserRequest&)
{
    // Files come from the command line; there is no one to ask.
    return {};
}

bool TerminalInteraction::runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job)
{
    interrupted = false;
    auto* previousHandler = std::signal (SIGINT, onInterrupt);

    TerminalProgress progress;
    std::atomic<bool> finished { false };
    std::thread worker ([&] {
        job (progress);
        finished = true;
    });

    const auto showBar = isatty (STDERR_FILENO) != 0;
    juce::String shownStatus;
    std::cerr << window.title << std::endl;

    while (! finished)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));

        if (const auto status = progress.getStatus(); status != shownStatus)
        {
            shownStatus = status;
            std::cerr << (showBar ? "\r\033[K" : "") << forTerminal (status) << std::endl;
        }

        if (showBar && progress.value >= 0.0)
            std::cerr << "\r" << juce::roundToInt (progress.value * 100.0) << " %" << std::flush;
    }

    worker.join();

    if (showBar)
        std::cerr << "\r\033[K" << std::flush;

    std::signal (SIGINT, previousHandler);
    return ! interrupted;
}

} // namespace vantrell::cli
