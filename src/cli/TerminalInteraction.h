#pragma once

#include "core/UserInteraction.h"

#include <iosfwd>

namespace vantrell::cli
{

/**
    The command-line tool's way of talking to the user: every message box goes to stderr as its
    title and text, exactly as the application would show them; questions are answered by the
    given rule (the commands answer "No" unless told otherwise) and the answer is printed too.
    Long jobs run on a worker thread; their status goes to stderr and Ctrl-C cancels them.
    Used from the tool's main thread only.
*/
class TerminalInteraction final : public UserInteraction
{
public:
    /** Chooses the button to press in a box of more than one button. */
    using AnswerRule = std::function<juce::String (const MessageBox&)>;

    explicit TerminalInteraction (AnswerRule rule);

    /** The rule of every command: "Yes" to questions only when yesToAll is set, else "No". */
    static AnswerRule answerQuestions (bool yesToAll);

    int showMessage (const MessageBox& box) override;
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) override;
    bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) override;

    /** The text with every control character but line feed and tab shown as "\\xNN", so that
        escape sequences in files and server replies reach the terminal only as text. */
    static juce::String visible (const juce::String& text);

    /** Number of error boxes ("Error!" or "Error") shown so far. */
    int errorCount() const noexcept { return errors; }

    /** Number of warning boxes ("Warning!") shown so far. */
    int warningCount() const noexcept { return warnings; }

private:
    AnswerRule rule;
    int errors = 0, warnings = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TerminalInteraction)
};

} // namespace vantrell::cli
