#pragma once

#include "core/UserInteraction.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace vantrell
{

/**
    Lets a dialog's worker thread talk to the user: every call is carried out on the message
    thread (where windows can be shown) while the worker waits for the answer. The message
    thread must keep running its loop meanwhile, as it does behind a modal dialog; a dialog that
    is being destroyed calls abandon first, so that a worker waiting for an answer gets "closed
    without an answer" instead of waiting for a message thread that waits for it.
*/
class MessageThreadInteraction final : public UserInteraction
{
public:
    explicit MessageThreadInteraction (UserInteraction& target);

    int showMessage (const MessageBox& box) override;
    juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) override;
    bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) override;

    /** From now on calls from other threads return at once: -1, no files, false. */
    void abandon() noexcept { abandoned = true; }

private:
    template <typename Result>
    Result onMessageThread (std::function<Result()> call, Result whenAbandoned);

    UserInteraction& target;
    std::atomic<bool> abandoned { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadInteraction)
};

} // namespace vantrell
