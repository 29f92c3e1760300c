#pragma once

#include "core/UserInteraction.h"

#include <juce_events/juce_events.h>

namespace vantrell
{

/**
    Lets a dialog's worker thread talk to the user: every call is carried out on the message
    thread (where windows can be shown) while the worker waits for the answer. The message
    thread must keep running its loop meanwhile, as it does behind a modal dialog.
*/
class MessageThreadInteraction final : public UserInteraction
{
public:
    explicit MessageThreadInteraction (UserInteraction& target);

    int showMessage (const MessageBox& box) override;
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) override;
    bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) override;

private:
    UserInteraction& target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadInteraction)
};

} // namespace vantrell
