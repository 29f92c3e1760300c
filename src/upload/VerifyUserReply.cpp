/*
 * Turns the XML of a VerifyUser reply into a VerifyUserReply, then judges whether that reply can
 * be used. read walks the ProjectInfo children through forEachProjectInfoChild and stores each
 * element it knows. findProblem checks the result in a fixed order, with the service's error
 * first.
 */
#include "upload/VerifyUserReply.h"

#include "upload/ServiceReply.h"

namespace vantrell
{

VerifyUserReply VerifyUserReply::read (const juce::XmlElement& root)
{
    VerifyUserReply reply;
    // The server is held aside and applied once after the walk, so setServer sees only the last
    // non-empty FTPServer value.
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
        {
            // Like every other element, one without content leaves what an earlier one said.
            const auto value = replyValueOf (child);

            // Any non-empty value other than "true" makes the project single-disc. The match
            // ignores case, so "TRUE" counts but "1" or "yes" do not.
            if (value.isNotEmpty())
                reply.isMultiDisc = value.toLowerCase() == "true";
        }
        else if (name == "Error")
        {
            setIfGiven (reply.errorText, child);
            // failed is set even when the Error element is empty; findProblem then returns an
            // empty errorText.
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

    // Only the first problem is returned: a reply that lacks both host and user reports just the
    // host.
    if (ftp.host.isEmpty())
        return "Error reading host data from server.";

    if (ftp.user.isEmpty())
        return "Error reading username data from server.";

    if (ftp.password.isEmpty())
        return "Error reading password data from server.";

    // The last check is FtpAccount's own; an empty result means the reply is usable.
    return ftp.findUnsafeValue();
}

} // namespace vantrell
