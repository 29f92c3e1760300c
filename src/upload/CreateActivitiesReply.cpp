/*
 * Reads a CreateActivities reply: each Success or Error child found below ProjectInfo sets its
 * flag and, when given, its text.
 */
#include "upload/CreateActivitiesReply.h"

#include "upload/ServiceReply.h"

namespace vantrell
{

CreateActivitiesReply CreateActivitiesReply::read (const juce::XmlElement& root)
{
    CreateActivitiesReply reply;

    forEachProjectInfoChild (root, [&] (const juce::XmlElement& child) {
        if (child.getTagName().equalsIgnoreCase ("Success"))
        {
            setIfGiven (reply.successText, child);
            // Both flags can end up true, and a later non-empty text replaces an earlier one.
            reply.succeeded = true;
        }
        else if (child.getTagName().equalsIgnoreCase ("Error"))
        {
            setIfGiven (reply.errorText, child);
            reply.failed = true;
        }
    });

    return reply;
}

} // namespace vantrell
