#include "app/WindowInteraction.h"

namespace vantrell
{

namespace
{
juce::MessageBoxIconType toJuceIcon (MessageIcon icon)
{
    switch (icon)
    {
        case MessageIcon::info: return juce::MessageBoxIconType::InfoIcon;
        case MessageIcon::warning: return juce::MessageBoxIconType::WarningIcon;
        case MessageIcon::question: return juce::MessageBoxIconType::QuestionIcon;
        case MessageIcon::none: break;
    }

    return juce::MessageBoxIconType::NoIcon;
}

/** Runs a job on its own thread; the window's modal loop keeps the message thread alive and
    its "Cancel" button asks the job to stop. */
class JobProgressWindow final : public juce::ThreadWithProgressWindow, public JobProgress
{
public:
    JobProgressWindow (const JobWindow& window, const std::function<void (JobProgress&)>& jobToRun,
                       juce::Component* centreAround)
        : ThreadWithProgressWindow (window.title, true, window.cancellable, window.stopTimeoutMs, "Cancel",
                                    centreAround),
          job (jobToRun)
    {
        setStatusMessage (window.status);
    }

    /** Job thread. */
    void run() override { job (*this); }

    /** Job thread. */
    bool shouldStop() const override { return threadShouldExit(); }

    /** Job thread; a negative value makes the bar indeterminate, as JUCE's progress bar does. */
    void setProgress (double proportion) override { ThreadWithProgressWindow::setProgress (proportion); }

    /** Job thread; the window picks the text up on its next timer tick. */
    void setStatus (const juce::String& text) override { setStatusMessage (text); }

private:
    const std::function<void (JobProgress&)>& job;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JobProgressWindow)
};
} // namespace

WindowInteraction::WindowInteraction (juce::Component* componentToCentreAround) : centreAround (componentToCentreAround)
{
}

int WindowInteraction::showMessage (const MessageBox& box)
{
    juce::AlertWindow window (box.title, box.text, toJuceIcon (box.icon), centreAround.getComponent());

    // Return values are 1-based: 0 is what the window gives when it is closed without a choice.
    for (int i = 0; i < box.buttons.size(); ++i)
    {
        const auto key = i == 0 ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress();
        window.addButton (box.buttons[i], i + 1, key);
    }

    return window.runModalLoop() - 1;
}

juce::Array<juce::File> WindowInteraction::chooseFiles (const FileChooserRequest& request)
{
    juce::FileChooser chooser (request.title, request.initialLocation, request.patterns);

    if (request.save)
        return chooser.browseForFileToSave (true) ? juce::Array<juce::File> { chooser.getResult() }
                                                  : juce::Array<juce::File>();

    if (request.directories)
        return chooser.browseForDirectory() ? juce::Array<juce::File> { chooser.getResult() }
                                            : juce::Array<juce::File>();

    if (request.multipleFiles)
        return chooser.browseForMultipleFilesToOpen() ? chooser.getResults() : juce::Array<juce::File>();

    return chooser.browseForFileToOpen() ? juce::Array<juce::File> { chooser.getResult() } : juce::Array<juce::File>();
}

bool WindowInteraction::runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job)
{
    JobProgressWindow progressWindow (window, job, centreAround.getComponent());
    return progressWindow.runThread();
}

} // namespace vantrell
