#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/** What a CreateActivities reply says: a Success or an Error element (names in any letter case)
    among the children of every "ProjectInfo" below a root "string". */
struct CreateActivitiesReply
{
    bool succeeded = false, failed = false;
    juce::String successText, errorText;

    static CreateActivitiesReply read (const juce::XmlElement& root);
};

} // namespace vantrell
