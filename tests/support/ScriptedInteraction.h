#pragma once

#include "core/UserInteraction.h"

#include <deque>
#include <optional>
#include <vector>

namespace vantrell::test
{

/**
    The test double of UserInteraction: records every box, file chooser and job window, and
    answers from a script. A box with no scripted answer fails the running test and is answered
    as if it had been closed; so does an answer still unused when the double goes, because then a
    box the test expects was never shown.

    A job sees a scripted cancel request as the window's "Cancel" would deliver it, and runJob()
    reports a cancel only when the job took notice of it: a job that ignores the request and
    runs to its end has finished.
*/
class ScriptedInteraction final : public UserInteraction
{
public:
    ScriptedInteraction() = default;
    ~ScriptedInteraction() override;

    /** Queues the button text to press in the next box or form (a form keeps its values). */
    ScriptedInteraction& answer (const juce::String& buttonText);

    /** Queues closing the next box or form without pressing any of its buttons. */
    ScriptedInteraction& closeNext();

    /** Queues the answer of the next form: the texts typed into its text fields, in order, and
        the slider value, then the button pressed. */
    ScriptedInteraction& fillIn (const juce::StringArray& texts, std::optional<int> sliderValue,
                                 const juce::String& buttonText);

    /** Queues the files the next file chooser returns (empty = cancel). */
    ScriptedInteraction& chooseNext (juce::Array<juce::File> files);

    /** Makes the next job see a cancel request once it has reported this many progress values. */
    ScriptedInteraction& cancelNextJobAfter (int progressCalls);

    /** Makes the first job whose window shows this status see a cancel request once it has
        reported a progress value above 0: a transfer really under way. */
    ScriptedInteraction& cancelJobOnceUnderWay (const juce::String& status);

    /** Makes the job with this index (counted from 0 over the double's life) see a cancel request
        once it has reported this many progress values, or, with progressCalls < 0, once it has
        reported a progress value above 0. */
    ScriptedInteraction& cancelJob (int index, int progressCalls);

    int showMessage (const MessageBox& box) override;
    int showForm (Form& form) override;
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) override;
    bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) override;

    std::vector<MessageBox> boxes; ///< every box and every form's box, in the order shown
    std::vector<Form> forms;       ///< every form as it was shown (with its proposed values)
    std::vector<FileChooserRequest> fileRequests;
    std::vector<JobWindow> jobs;
    std::vector<double> progressValues;

    /** Every box's title and text, one "title|text" entry each, for compact assertions. */
    juce::StringArray transcript() const;

    bool scriptFinished() const { return answers.empty() && fileAnswers.empty() && ! cancelPlan.has_value(); }

private:
    /** Which job is cancelled, and when. */
    struct CancelPlan
    {
        int job = -1;
        juce::String status;
        int progressCalls = -1; ///< < 0: at the first progress value above 0
    };

    bool isPlannedJob (const JobWindow& window) const;

    struct Answer
    {
        juce::String button;
        std::optional<juce::StringArray> texts;
        std::optional<int> sliderValue;
        bool closes = false; ///< closed by its title bar: no button is pressed
    };

    /** The next answer for this box, or nothing (with a test failure) when the script ran out. */
    std::optional<Answer> nextAnswer (const MessageBox& box);

    std::deque<Answer> answers;
    std::deque<juce::Array<juce::File>> fileAnswers;
    std::optional<CancelPlan> cancelPlan;
};

} // namespace vantrell::test
