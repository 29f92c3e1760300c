#pragma once

#include "upload/FtpAccount.h"

namespace vantrell
{

/** What a VerifyUser reply says: the children of every "ProjectInfo" below a root "string",
    matched by their exact names. */
struct VerifyUserReply
{
    juce::String customerId, projectId;
    FtpAccount ftp;
    bool isMultiDisc = false;
    bool failed = false; ///< an Error element was present
    juce::String errorText;

    static VerifyUserReply read (const juce::XmlElement& root);

    /** The message for the user when the reply cannot be used (the service's error, a missing
        host, user name or password, or a value unsafe to use); empty when it can. */
    juce::String findProblem() const;
};

} // namespace vantrell
