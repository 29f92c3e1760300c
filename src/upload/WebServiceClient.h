#pragma once

#include "upload/FtpAccount.h"
#include "upload/CreateActivitiesReply.h"
#include "upload/ServiceReply.h"
#include "upload/VerifyUserReply.h"
#include "upload/TransferProgressListener.h"

namespace vantrell
{

/** The path of the manufacturer's web service on its server. */
inline constexpr const char* webServicePath = "/qvtutilities/QVTService.asmx/";

/** The manufacturer's web server used when the settings name no other. */
inline constexpr const char* defaultWebServiceServer = "https://www.zamun-discs.example";

/** The service's base address for a server address such as "https://host" or
    "http://127.0.0.1:8080": the server with the service's fixed path. */
juce::String webServiceBaseUrl (const juce::String& serverAddress);

/**
    The client of the manufacturer's web service: VerifyUser hands out the FTP location and login
    for a customer's project, CreateActivities asks the service to test the uploaded files. Each
    request is one transfer behind the "Transfer Progress" window; every failure ends in one
    message box and a false result.

    Called on the message thread (or the command-line tool's main thread).
*/
class WebServiceClient final
{
public:
    WebServiceClient (TransferProgressListener& listener, const juce::String& serviceBaseUrl);

    /** Asks the service for the project's FTP data. Starts from empty FTP data, so nothing of an
        earlier verification survives a failed one. True when the reply carried a host, a user
        name and a password, no Error, and values that are safe to use. */
    bool verifyUser (const juce::String& customerId, const juce::String& projectId);

    /** Asks the service to test the uploaded files; shows its answer. True when it confirmed. */
    bool createActivities();

    const FtpAccount& getFtpAccount() const noexcept { return ftp; }
    bool isMultiDiscProject() const noexcept { return isMultiDisc; }
    const juce::String& getServiceCustomerId() const noexcept { return serviceCustomerId; }
    const juce::String& getServiceProjectId() const noexcept { return serviceProjectId; }

    /** The service's text of the last confirmed CreateActivities. */
    const juce::String& getSuccessText() const noexcept { return successText; }

private:
    std::unique_ptr<juce::XmlElement> request (const juce::String& operation, const juce::String& customer,
                                               const juce::String& project, long timeoutSeconds,
                                               const juce::String& status);

    TransferProgressListener& listener;
    UserInteraction& ui;
    juce::String serviceBaseUrl;

    FtpAccount ftp;
    bool isMultiDisc = false;
    juce::String serviceCustomerId, serviceProjectId, successText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebServiceClient)
};

} // namespace vantrell
