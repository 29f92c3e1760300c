#include "upload/ServiceReply.h"

#include <climits>

namespace vantrell
{

juce::String unescapeReply (const juce::String& reply)
{
    return reply.replace ("&amp;", "&").replace ("&quot;", "\"").replace ("&gt;", ">").replace ("&lt;", "<");
}

std::unique_ptr<juce::XmlElement> parseServiceReply (const void* data, size_t numBytes)
{
    // createStringFromData handles a UTF-16 byte-order mark of either order and skips a UTF-8 one.
    const auto text = juce::String::createStringFromData (data, (int) juce::jmin (numBytes, (size_t) INT_MAX));
    return juce::XmlDocument (unescapeReply (text)).getDocumentElement();
}

namespace
{
/** An element's value: the text of its first child node; empty when it has none. */
juce::String valueOf (const juce::XmlElement& element)
{
    auto* first = element.getFirstChildElement();
    return first != nullptr && first->isTextElement() ? first->getText() : juce::String();
}

/** An element without content leaves the value as it was. */
void setIfGiven (juce::String& member, const juce::XmlElement& element)
{
    const auto value = valueOf (element);

    if (value.isNotEmpty())
        member = value;
}

template <typename Visitor>
void forEachProjectInfoChild (const juce::XmlElement& root, Visitor&& visit)
{
    if (! root.getTagName().equalsIgnoreCase ("string"))
        return;

    for (auto* info : root.getChildIterator())
        if (info->getTagName() == "ProjectInfo")
            for (auto* child : info->getChildIterator())
                visit (*child);
}
} // namespace

VerifyUserReply VerifyUserReply::read (const juce::XmlElement& root)
{
    VerifyUserReply reply;
    juce::String server;

    forEachProjectInfoChild (root, [&] (const juce::XmlElement& child) {
        const auto name = child.getTagName();

        if (name == "CustomerID")
            setIfGiven (reply.customerId, child);
        else if (name == "ProjectID")
            setIfGiven (reply.projectId, child);
        else if (name == "FTPServer")
            setIfGiven (server, child);
        else if (name == "FTPUser")
            setIfGiven (reply.ftp.user, child);
        else if (name == "FTPPassword")
            setIfGiven (reply.ftp.password, child);
        else if (name == "RemoteDir")
            setIfGiven (reply.ftp.remoteDir, child);
        else if (name == "isMultiDisc")
            reply.isMultiDisc = valueOf (child).toLowerCase() == "true";
        else if (name == "Error")
        {
            setIfGiven (reply.errorText, child);
            reply.failed = true;
        }
    });

    if (server.isNotEmpty())
        reply.ftp.setServer (server);

    return reply;
}

juce::String VerifyUserReply::findProblem() const
{
    if (failed)
        return errorText;

    if (ftp.host.isEmpty())
        return "Error reading host data from server.";

    if (ftp.user.isEmpty())
        return "Error reading username data from server.";

    if (ftp.password.isEmpty())
        return "Error reading password data from server.";

    return ftp.findUnsafeValue();
}

CreateActivitiesReply CreateActivitiesReply::read (const juce::XmlElement& root)
{
    CreateActivitiesReply reply;

    forEachProjectInfoChild (root, [&] (const juce::XmlElement& child) {
        if (child.getTagName().equalsIgnoreCase ("Success"))
        {
            setIfGiven (reply.successText, child);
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
