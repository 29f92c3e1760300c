#include "cli/TerminalInteraction.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <mutex>
#include <thread>

namespace vantrell::cli
{

namespace
{
std::atomic<bool> interrupted { false };

extern "C" void onInterrupt (int)
{
    interrupted = true;
}

/** Ctrl-C asks the running job to stop instead of killing the tool, for as long as it lives. */
class InterruptRequestsStop final
{
public:
    InterruptRequestsStop()
    {
        interrupted = false;
        previous = std::signal (SIGINT, onInterrupt);
    }

    ~InterruptRequestsStop() { std::signal (SIGINT, previous); }

private:
    void (*previous) (int) = SIG_DFL;
};

class TerminalProgress final : public JobProgress
{
public:
    TerminalProgress (std::ostream& stream, const JobWindow& jobWindow, bool redrawInPlace)
        : out (stream), window (jobWindow), inPlace (redrawInPlace)
    {
        status = window.status;
        print();
    }

    bool shouldStop() const override { return window.cancellable && interrupted; }

    void setProgress (double proportion) override
    {
        auto newPercent = proportion < 0.0 ? -1 : juce::roundToInt (juce::jlimit (0.0, 1.0, proportion) * 100.0);

        if (! inPlace && newPercent > 0)
            newPercent -= newPercent % 10;

        const std::scoped_lock lock (mutex);

        if (newPercent != percent)
        {
            percent = newPercent;
            print();
        }
    }

    void setStatus (const juce::String& text) override
    {
        const std::scoped_lock lock (mutex);
        status = text;
        print();
    }

    void finish()
    {
        const std::scoped_lock lock (mutex);

        if (inPlace)
            out << std::endl;
    }

private:
    void print()
    {
        if (inPlace)
            out << "\r\033[K";

        out << window.title << ": " << status;

        if (percent >= 0)
            out << " " << percent << "%";

        if (inPlace)
            out << std::flush;
        else
            out << std::endl;
    }

    std::ostream& out;
    const JobWindow& window;
    const bool inPlace;
    std::mutex mutex;
    juce::String status;
    int percent = -1;
};
} // namespace

TerminalInteraction::TerminalInteraction (std::ostream& messages, std::istream& answers, bool messagesGoToTerminal)
    : out (messages), in (answers), terminal (messagesGoToTerminal)
{
}

int TerminalInteraction::showMessage (const MessageBox& box)
{
    out << (box.title.isEmpty() ? box.text : box.title + ": " + box.text) << std::endl;

    if (box.buttons.size() <= 1)
        return box.buttons.isEmpty() ? -1 : 0;

    for (;;)
    {
        out << "[" << box.buttons.joinIntoString ("/") << "] " << std::flush;
        std::string line;

        if (! std::getline (in, line))
            return -1;

        for (int i = 0; i < box.buttons.size(); ++i)
            if (box.buttons[i].equalsIgnoreCase (juce::String (line).trim()))
                return i;
    }
}

juce::Array<juce::File> TerminalInteraction::chooseFiles (const FileChooserRequest& request)
{
    out << request.title << ": no file chooser in the terminal; name the files on the command line." << std::endl;
    return {};
}

bool TerminalInteraction::runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job)
{
    const InterruptRequestsStop interruptHandler;
    TerminalProgress progress (out, window, terminal);

    std::thread worker ([&] { job (progress); });
    worker.join();
    progress.finish();

    return ! progress.shouldStop();
}

} // namespace vantrell::cli
