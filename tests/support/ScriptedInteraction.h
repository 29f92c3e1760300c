#pragma once

#include "core/UserInteraction.h"

#include <deque>
#include <vector>

namespace vantrell::test
{

/**
    The test double of UserInteraction: records every box, file chooser and job window, and
    answers from a script. A box with no scripted answer fails the running test and is answered
    as if it had been closed.
*/
class ScriptedInteraction final : public UserInteraction
{
public:
    /** Queues the button text to press in the next box. */
    ScriptedInteraction& answer (const juce::String& buttonText);

    /** Queues the files the next file chooser returns (empty = cancel). */
    ScriptedInteraction& chooseNext (juce::Array<juce::File> files);

    /** Makes the next job see a cancel request once it has reported this many progress values. */
    ScriptedInteraction& cancelNextJobAfter (int progressCalls);

    int showMessage (const MessageBox& box) override;
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) override;
    bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) override;

    std::vector<MessageBox> boxes;
    std::vector<FileChooserRequest> fileRequests;
    std::vector<JobWindow> jobs;
    std::vector<double> progressValues;

    /** Every box's title and text, one "title|text" entry each, for compact assertions. */
    juce::StringArray transcript() const;

    bool scriptFinished() const { return answers.empty() && fileAnswers.empty(); }

private:
    std::deque<juce::String> answers;
    std::deque<juce::Array<juce::File>> fileAnswers;
    int cancelAfter = -1;
};

} // namespace vantrell::test
