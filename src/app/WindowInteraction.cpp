#include "app/WindowInteraction.h"

#include "app/MainWindow.h"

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

juce::Component* WindowInteraction::findCentreComponent() const
{
    if (auto* given = centreAround.getComponent())
        return given;

    // Every box belongs to the main window, also while it is being built (the master-type
    // question), so that boxes never open somewhere else on the screen.
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* mainWindow = dynamic_cast<MainWindow*> (desktop.getComponent (i)))
            return mainWindow;

    return nullptr;
}

int WindowInteraction::runBox (juce::AlertWindow& window, const juce::StringArray& buttons)
{
    // Return values are 1-based: 0 is what the window gives when it is closed without a choice.
    for (int i = 0; i < buttons.size(); ++i)
    {
        const auto key = i == 0                                       ? juce::KeyPress (juce::KeyPress::returnKey)
                         : buttons[i].startsWithIgnoreCase ("Cancel") ? juce::KeyPress (juce::KeyPress::escapeKey)
                                                                      : juce::KeyPress();
        window.addButton (buttons[i], i + 1, key);
    }

    return window.runModalLoop() - 1;
}

int WindowInteraction::showMessage (const MessageBox& box)
{
    juce::AlertWindow window (box.title, box.text, toJuceIcon (box.icon), findCentreComponent());
    return runBox (window, box.buttons);
}

int WindowInteraction::showForm (Form& form)
{
    const auto& box = form.box;
    juce::AlertWindow window (box.title, box.text, toJuceIcon (box.icon), findCentreComponent());

    // Without a message the first field would start beside the icon: it starts below it.
    juce::Component belowIcon;

    if (box.text.isEmpty() && box.icon != MessageIcon::none)
    {
        belowIcon.setSize (1, 24);
        window.addCustomComponent (&belowIcon);
    }

    for (auto& field : form.textFields)
        window.addTextEditor (field.name, field.text, field.caption);

    // The slider sits in a holder of its own width, as a custom component keeps its size.
    juce::Component sliderHolder;
    juce::Slider slider (juce::Slider::IncDecButtons, juce::Slider::TextBoxRight);

    if (form.slider.has_value())
    {
        slider.setComponentID ("formSlider");
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, 16);
        slider.setRange (form.slider->minimum, form.slider->maximum, 1.0);
        slider.setValue (form.slider->value, juce::dontSendNotification);
        sliderHolder.setSize (240, 16);
        slider.setBounds (80, 0, 120, 16);
        sliderHolder.addAndMakeVisible (slider);
        window.addCustomComponent (&sliderHolder);
    }

    // Unnamed: the window would show a custom component's name above it.
    juce::Label note ({}, form.note);

    if (form.note.isNotEmpty())
    {
        note.setComponentID ("formNote");
        note.setJustificationType (juce::Justification::topLeft);
        note.setSize (1, 72);
        window.addCustomComponent (&note);
        // As wide as the window's fields, which the window knows only once the note is in.
        note.setSize (window.proportionOfWidth (0.8f), 72);
    }

    const auto choice = runBox (window, box.buttons);

    for (auto& field : form.textFields)
        field.text = window.getTextEditorContents (field.name);

    if (form.slider.has_value())
        form.slider->value = juce::roundToInt (slider.getValue());

    return choice;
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
    JobProgressWindow progressWindow (window, job, findCentreComponent());
    return progressWindow.runThread();
}

} // namespace vantrell
