#pragma once

#include "core/UserInteraction.h"

#include <iosfwd>

namespace vantrell::cli
{

/**
    UserInteraction for the command-line tool: message boxes are printed as "title: text" on the
    message stream, questions are answered by typing one of the buttons, a long job shows its
    status and percentage on the message stream and is cancelled with Ctrl-C. There is no file
    chooser: commands take their files as arguments.

    Called on the tool's main thread; a job's progress may be reported from its worker thread.
*/
class TerminalInteraction final : public UserInteraction
{
public:
    /** On a terminal a job's line is redrawn in place; elsewhere (a log, a pipe) each status and
        every tenth percent get a line of their own. */
    TerminalInteraction (std::ostream& messages, std::istream& answers, bool messagesGoToTerminal);

    int showMessage (const MessageBox& box) override;
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) override;
    bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) override;

private:
    std::ostream& out;
    std::istream& in;
    bool terminal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TerminalInteraction)
};

} // namespace vantrell::cli
