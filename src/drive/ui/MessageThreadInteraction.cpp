#include "drive/ui/MessageThreadInteraction.h"

namespace vantrell
{

namespace
{
template <typename Result>
Result onMessageThread (const std::function<Result()>& call)
{
    auto* manager = juce::MessageManager::getInstance();

    if (manager->isThisTheMessageThread())
        return call();

    Result result {};
    std::function<void()> job = [&result, &call] { result = call(); };
    manager->callFunctionOnMessageThread (
        [] (void* data) -> void* {
            (*static_cast<std::function<void()>*> (data))();
            return nullptr;
        },
        &job);
    return result;
}
} // namespace

MessageThreadInteraction::MessageThreadInteraction (UserInteraction& targetToUse) : target (targetToUse) {}

int MessageThreadInteraction::showMessage (const MessageBox& box)
{
    return onMessageThread<int> ([this, &box] { return target.showMessage (box); });
}

juce::Array<juce::File> MessageThreadInteraction::chooseFiles (const FileChooserRequest& request)
{
    return onMessageThread<juce::Array<juce::File>> ([this, &request] { return target.chooseFiles (request); });
}

bool MessageThreadInteraction::runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job)
{
    return onMessageThread<bool> ([this, &window, &job] { return target.runJob (window, job); });
}

} // namespace vantrell
