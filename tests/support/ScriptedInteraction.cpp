#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vantrell::test
{

ScriptedInteraction& ScriptedInteraction::answer (const juce::String& buttonText)
{
    answers.push_back (buttonText);
    return *this;
}

ScriptedInteraction& ScriptedInteraction::chooseNext (juce::Array<juce::File> files)
{
    fileAnswers.push_back (std::move (files));
    return *this;
}

ScriptedInteraction& ScriptedInteraction::cancelNextJobAfter (int progressCalls)
{
    cancelAfter = progressCalls;
    return *this;
}

int ScriptedInteraction::showMessage (const MessageBox& box)
{
    boxes.push_back (box);

    if (answers.empty())
    {
        ADD_FAILURE() << "unexpected box: " << box.title << " | " << box.text;
        return -1;
    }

    const auto wanted = answers.front();
    answers.pop_front();
    const auto index = box.buttons.indexOf (wanted);

    if (index < 0)
        ADD_FAILURE() << "box has no button \"" << wanted << "\": " << box.title << " | " << box.text;

    return index;
}

juce::Array<juce::File> ScriptedInteraction::chooseFiles (const FileChooserRequest& request)
{
    fileRequests.push_back (request);

    if (fileAnswers.empty())
    {
        ADD_FAILURE() << "unexpected file chooser: " << request.title;
        return {};
    }

    auto files = fileAnswers.front();
    fileAnswers.pop_front();
    return files;
}

namespace
{
class RecordingProgress final : public JobProgress
{
public:
    RecordingProgress (std::vector<double>& valuesToFill, int cancelAfterCalls)
        : values (valuesToFill), cancelAfter (cancelAfterCalls)
    {
    }

    bool shouldStop() const override { return stopRequested; }

    void setProgress (double proportion) override
    {
        values.push_back (proportion);

        if (cancelAfter >= 0 && (int) values.size() >= cancelAfter)
            stopRequested = true;
    }

    void setStatus (const juce::String&) override {}

    std::atomic<bool> stopRequested { false };

private:
    std::vector<double>& values;
    int cancelAfter;
};
} // namespace

bool ScriptedInteraction::runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job)
{
    jobs.push_back (window);
    progressValues.clear();
    RecordingProgress progress (progressValues, std::exchange (cancelAfter, -1));

    // A real worker thread, as in the application, so that thread-safety faults show up here too.
    std::thread worker ([&] { job (progress); });
    worker.join();

    return ! progress.stopRequested;
}

juce::StringArray ScriptedInteraction::transcript() const
{
    juce::StringArray lines;

    for (auto& box : boxes)
        lines.add (box.title + "|" + box.text);

    return lines;
}

} // namespace vantrell::test
