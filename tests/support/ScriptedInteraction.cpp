#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vantrell::test
{

ScriptedInteraction& ScriptedInteraction::answer (const juce::String& buttonText)
{
    answers.push_back ({ buttonText, {}, {} });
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
    cancelAfter = progressCalls;
    return *this;
}

std::optional<ScriptedInteraction::Answer> ScriptedInteraction::nextAnswer (const MessageBox& box)
{
    boxes.push_back (box);

    if (answers.empty())
    {
        ADD_FAILURE() << "unexpected box: " << box.title << " | " << box.text;
        return {};
    }

    auto next = answers.front();
    answers.pop_front();

    if (! box.buttons.contains (next.button))
        ADD_FAILURE() << "box has no button \"" << next.button << "\": " << box.title << " | " << box.text;

    return next;
}

int ScriptedInteraction::showMessage (const MessageBox& box)
{
    const auto next = nextAnswer (box);

    if (! next.has_value())
        return -1;

    if (next->texts.has_value() || next->sliderValue.has_value())
        ADD_FAILURE() << "values scripted for a box without fields: " << box.title << " | " << box.text;

    return box.buttons.indexOf (next->button);
}

int ScriptedInteraction::showForm (Form& form)
{
    forms.push_back (form);
    const auto next = nextAnswer (form.box);

    if (! next.has_value())
        return -1;

    if (next->texts.has_value())
    {
        if ((size_t) next->texts->size() != form.textFields.size())
            ADD_FAILURE() << "form " << form.box.title << " has " << form.textFields.size() << " text fields";
        else
            for (size_t i = 0; i < form.textFields.size(); ++i)
                form.textFields[i].text = (*next->texts)[(int) i];
    }

    if (next->sliderValue.has_value())
    {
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
