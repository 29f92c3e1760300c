/*
 * Answers the application's boxes, forms, file choosers and job windows from queues the test fills
 * before the code under test runs, and records each request in the public vectors as it arrives.
 * The answer methods append to the answer and file queues, which showMessage, showForm and
 * chooseFiles take from the front through nextAnswer. The cancel methods store a single plan,
 * which runJob uses up when its job matches. The destructor reports whatever is left in the queues
 * or the plan, so the script must follow the order in which boxes and jobs will appear.
 */
#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace vantrell::test
{

// Runs when the test's double goes out of scope, so leftover entries fail that same test; each
// unused answer is reported on its own, by its button text.
ScriptedInteraction::~ScriptedInteraction()
{
    for (auto& unused : answers)
        ADD_FAILURE() << "scripted answer \"" << unused.button << "\" was never used: its box was not shown";

    if (! fileAnswers.empty())
        ADD_FAILURE() << fileAnswers.size() << " scripted file choice(s) never used: no file chooser was shown";

    if (cancelPlan.has_value())
        ADD_FAILURE() << "the scripted cancel was never delivered: its job did not run or never got under way";
}

ScriptedInteraction& ScriptedInteraction::answer (const juce::String& buttonText)
{
    // Texts and slider stay empty, so showMessage accepts it and showForm leaves the form's
    // proposed values as they are.
    answers.push_back ({ buttonText, {}, {} });
    return *this;
}

ScriptedInteraction& ScriptedInteraction::closeNext()
{
    // With closes set and an empty button, nextAnswer skips the button check, and the caller's
    // indexOf of the empty text then gives the result: -1 unless the box has an empty button.
    answers.push_back ({ {}, {}, {}, true });
    return *this;
}

ScriptedInteraction& ScriptedInteraction::fillIn (const juce::StringArray& texts, std::optional<int> sliderValue,
                                                  const juce::String& buttonText)
{
    answers.push_back ({ buttonText, texts, sliderValue });
    return *this;
}

ScriptedInteraction& ScriptedInteraction::chooseNext (juce::Array<juce::File> files)
{
    fileAnswers.push_back (std::move (files));
    return *this;
}

ScriptedInteraction& ScriptedInteraction::cancelNextJobAfter (int progressCalls)
{
    jassert (progressCalls >= 0);
    // The index is the number of jobs run so far, which is the index runJob gives the next job:
    // after two jobs, the plan targets job 2.
    return cancelJob ((int) jobs.size(), progressCalls);
}

ScriptedInteraction& ScriptedInteraction::cancelJobOnceUnderWay (const juce::String& status)
{
    // A job of -1 never equals an index, so only the status picks the job; progressCalls -1 makes
    // RecordingProgress wait for a value above 0.
    cancelPlan = CancelPlan { -1, status, -1 };
    return *this;
}

ScriptedInteraction& ScriptedInteraction::cancelJob (int index, int progressCalls)
{
    // An empty status makes isPlannedJob compare the index instead; a later call replaces any plan
    // not yet delivered.
    cancelPlan = CancelPlan { index, {}, progressCalls };
    return *this;
}

bool ScriptedInteraction::isPlannedJob (const JobWindow& window) const
{
    if (! cancelPlan.has_value())
        return false;

    // Called after runJob has pushed the window, so size() - 1 is this job's index; runJob clears
    // the plan on a match, so a status plan reaches only the first window with that status.
    return cancelPlan->status.isNotEmpty() ? window.status == cancelPlan->status
                                           : cancelPlan->job == (int) jobs.size() - 1;
}

std::optional<ScriptedInteraction::Answer> ScriptedInteraction::nextAnswer (const MessageBox& box)
{
    // Recorded even when the script has run out, so transcript() still shows unexpected boxes.
    boxes.push_back (box);

    if (answers.empty())
    {
        ADD_FAILURE() << "unexpected box: " << box.title << " | " << box.text;
        return {};
    }

    auto next = answers.front();
    answers.pop_front();

    // The failure is reported but the answer is still returned; the caller's indexOf then yields
    // -1 for the missing button.
    if (! next.closes && ! box.buttons.contains (next.button))
        ADD_FAILURE() << "box has no button \"" << next.button << "\": " << box.title << " | " << box.text;

    return next;
}

int ScriptedInteraction::showMessage (const MessageBox& box)
{
    const auto next = nextAnswer (box);

    if (! next.has_value())
        return -1;

    // Values scripted here would be dropped without effect, so they count as a script error; the
    // button is still pressed.
    if (next->texts.has_value() || next->sliderValue.has_value())
        ADD_FAILURE() << "values scripted for a box without fields: " << box.title << " | " << box.text;

    return box.buttons.indexOf (next->button);
}

int ScriptedInteraction::showForm (Form& form)
{
    // The copy is taken before the answer is applied, so forms keeps the values the code proposed,
    // not the ones typed.
    forms.push_back (form);
    const auto next = nextAnswer (form.box);

    if (! next.has_value())
        return -1;

    if (next->texts.has_value())
    {
        // A count mismatch fails the test and leaves every field unchanged rather than filling
        // some of them.
        if ((size_t) next->texts->size() != form.textFields.size())
            ADD_FAILURE() << "form " << form.box.title << " has " << form.textFields.size() << " text fields";
        else
            for (size_t i = 0; i < form.textFields.size(); ++i)
                form.textFields[i].text = (*next->texts)[(int) i];
    }

    if (next->sliderValue.has_value())
    {
        // The value is clamped to the slider's range: with 0 to 10, a scripted 15 becomes 10.
        if (! form.slider.has_value())
            ADD_FAILURE() << "form " << form.box.title << " has no slider";
        else
            form.slider->value = juce::jlimit (form.slider->minimum, form.slider->maximum, *next->sliderValue);
    }

    return form.box.buttons.indexOf (next->button);
}

juce::Array<juce::File> ScriptedInteraction::chooseFiles (const FileChooserRequest& request)
{
    fileRequests.push_back (request);

    if (fileAnswers.empty())
    {
        ADD_FAILURE() << "unexpected file chooser: " << request.title;
        return {};
    }

    // An empty array here reaches the caller as a cancelled chooser.
    auto files = fileAnswers.front();
    fileAnswers.pop_front();
    return files;
}

namespace
{
/** Records the job's progress values and requests the scripted cancel, if any, when its moment
    has come. */
class RecordingProgress final : public JobProgress
{
public:
    /** cancelAfterCalls: 0 or more = after that many progress values, -1 = at the first value
        above 0, std::nullopt = never. */
    RecordingProgress (std::vector<double>& valuesToFill, std::optional<int> cancelAfterCalls)
        : values (valuesToFill), cancelAfter (cancelAfterCalls)
    {
        // Checked at once so that a plan of 0 calls requests the stop before the job reports
        // anything, because 0 recorded values already reach 0.
        requestIfDue (false);
    }

    bool shouldStop() const override
    {
        // noticed is set only when the job polls after the request; runJob uses it to tell a
        // cancel apart from a job that ran on to its end.
        if (! stopRequested)
            return false;

        noticed = true;
        return true;
    }

    void setProgress (double proportion) override
    {
        // The value is counted before the check, so with cancelAfter 3 the request comes right
        // after the third value.
        values.push_back (proportion);
        requestIfDue (proportion > 0.0);
    }

    void setStatus (const juce::String&) override {}

    bool wasRequested() const { return stopRequested; }

    /** True once the job asked shouldStop() after the request: only then could it have stopped. */
    mutable std::atomic<bool> noticed { false };

private:
    void requestIfDue (bool underWay)
    {
        if (! cancelAfter.has_value())
            return;

        // A negative count waits for a proportion above 0: values 0, 0, 0.1 trigger on 0.1.
        // Otherwise the number of recorded values decides. Once set, the request is never
        // withdrawn.
        if (*cancelAfter < 0 ? underWay : (int) values.size() >= *cancelAfter)
            stopRequested = true;
    }

    std::vector<double>& values;
    std::optional<int> cancelAfter;
    std::atomic<bool> stopRequested { false };
};
} // namespace

bool ScriptedInteraction::runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job)
{
    jobs.push_back (window);
    // progressValues holds only the latest job's values.
    progressValues.clear();

    std::optional<int> cancelAfter;

    if (isPlannedJob (window))
    {
        cancelAfter = cancelPlan->progressCalls;
        // Reset before the job runs, so a plan reaches one job only and the destructor does not
        // report it.
        cancelPlan.reset();
    }

    RecordingProgress progress (progressValues, cancelAfter);

    // A real worker thread, as in the application, so that thread-safety faults show up here too.
    std::thread worker ([&] { job (progress); });
    // Joined at once, so the call blocks like a modal job window and the references the lambda
    // captures stay valid.
    worker.join();

    // A planned cancel that never came due means the job reported too few values; the return value
    // still follows noticed.
    if (cancelAfter.has_value() && ! progress.wasRequested())
        ADD_FAILURE() << "the job \"" << window.status << "\" ended before its scripted cancel came due";

    // True when the job ran to its end without polling after a request, even if a request was
    // made.
    return ! progress.noticed;
}

juce::StringArray ScriptedInteraction::transcript() const
{
    juce::StringArray lines;

    // Forms' boxes are included, since nextAnswer records them too.
    for (auto& box : boxes)
        lines.add (box.title + "|" + box.text);

    return lines;
}

} // namespace vantrell::test
