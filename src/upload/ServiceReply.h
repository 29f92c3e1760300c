#pragma once

#include "upload/FtpAccount.h"

#include <memory>

namespace vantrell
{

/** Undoes the escaping of the XML text inside the service's "string" reply element: "&amp;",
    "&quot;", "&gt;" and "&lt;", each replaced over the whole text in that order. */
juce::String unescapeReply (const juce::String& reply);

/** The service's reply as an XML document: the bytes read as UTF-16 after a byte-order mark of
    either order, else as UTF-8 (skipping its mark), unescaped and parsed. Null when it is not XML. */
std::unique_ptr<juce::XmlElement> parseServiceReply (const void* data, size_t numBytes);

/** What a VerifyUser reply says: the children of every "ProjectInfo" below a root "string". */
struct VerifyUserReply
{
    juce::String customerId, projectId;
    FtpAccount ftp;
    bool isMultiDisc = false;
    bool failed = false;   ///< an Error element was present
    juce::String errorText;

    static VerifyUserReply read (const juce::XmlElement& root);

    /** The message for the user when the reply cannot be used (the service's error, a missing
        host, user name or password, or a value unsafe to use); empty when it can. */
    juce::String findProblem() const;
};

/** What a CreateActivities reply says. */
struct CreateActivitiesReply
{
    bool succeeded = false, failed = false;
    juce::String successText, errorText;

    static CreateActivitiesReply read (const juce::XmlElement& root);
};

} // namespace vantrell
