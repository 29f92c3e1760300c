/*
 * Forwards each user-interaction call to the wrapped target on the message thread. On that thread
 * the call goes straight through. From any other thread it is posted, and the caller polls for the
 * answer every 50 ms until it arrives or abandon is seen.
 */
#include "drive/ui/MessageThreadInteraction.h"

namespace vantrell
{

MessageThreadInteraction::MessageThreadInteraction (UserInteraction& targetToUse) : target (targetToUse) {}

template <typename Result>
Result MessageThreadInteraction::onMessageThread (std::function<Result()> call, Result whenAbandoned)
{
    // Calling straight through here avoids posting to the very loop that this thread would then
    // block.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        return call();

    // Shared with the message thread's callback, which may run after this thread gave up.
    struct Exchange
    {
        juce::WaitableEvent done;
        std::atomic<bool> givenUp { false };
        Result result {};
    };

    // Held by shared_ptr so the posted callback can still write to it after the waiting thread has
    // returned.
    auto exchange = std::make_shared<Exchange>();
    juce::MessageManager::callAsync ([exchange, call] {
        if (! exchange->givenUp)
            exchange->result = call();

        exchange->done.signal();
    });

    // Waking every 50 ms lets abandon end the wait even while the message thread never gets to run
    // the callback.
    while (! exchange->done.wait (50))
    {
        if (abandoned)
        {
            // A callback that has not started yet will skip the call; one that is already running
            // still finishes it.
            exchange->givenUp = true;
            return whenAbandoned;
        }
    }

    return exchange->result;
}

int MessageThreadInteraction::showMessage (const MessageBox& box)
{
    // Copies: the call may run after this thread gave up and left.
    return onMessageThread<int> ([&targetToUse = target, box] { return targetToUse.showMessage (box); }, -1);
}

juce::Array<juce::File> MessageThreadInteraction::chooseFiles (const FileChooserRequest& request)
{
    return onMessageThread<juce::Array<juce::File>> (
        [&targetToUse = target, request] { return targetToUse.chooseFiles (request); }, {});
}

bool MessageThreadInteraction::runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job)
{
    return onMessageThread<bool> ([&targetToUse = target, window, job] { return targetToUse.runJob (window, job); },
                                  false);
}

} // namespace vantrell
