#include "upload/WebServiceClient.h"

namespace vantrell
{

juce::String webServiceBaseUrl (const juce::String& serverAddress)
{
    auto server = serverAddress.trim();

    while (server.endsWithChar ('/'))
        server = server.dropLastCharacters (1);

    // Also accept the service's own address, path included.
    const auto path = juce::String (webServicePath).dropLastCharacters (1);

    if (server.endsWithIgnoreCase (path))
        server = server.dropLastCharacters (path.length());

    return server + webServicePath;
}

WebServiceClient::WebServiceClient (TransferProgressListener& transferListener, const juce::String& baseUrl)
    : listener (transferListener), ui (transferListener.getInteraction()), serviceBaseUrl (baseUrl)
{
}

std::unique_ptr<juce::XmlElement> WebServiceClient::request (const juce::String& operation,
                                                             const juce::String& customer, const juce::String& project,
                                                             long timeoutSeconds, const juce::String& status)
{
    juce::MemoryOutputStream reply (256);
    cURLWrapper wrapper;

    // The identifiers are percent-encoded, so that "&", "#" or "/" in them cannot change the address.
    const auto url = serviceBaseUrl.replaceCharacter ('\\', '/') + operation
                     + "?customerID=" + cURLWrapper::escape (customer) + "&projectID=" + cURLWrapper::escape (project);

    const auto configured = wrapper.init() && wrapper.setOption (CURLOPT_ACCEPT_ENCODING, juce::String())
                            && wrapper.setOption (CURLOPT_CONNECTTIMEOUT, 60L)
                            && wrapper.setOption (CURLOPT_TIMEOUT, timeoutSeconds)
                            && wrapper.setOption (CURLOPT_LOW_SPEED_LIMIT, 0L) && wrapper.setOption (CURLOPT_UPLOAD, 0L)
                            && wrapper.setOption (CURLOPT_URL, url) && wrapper.setOption (CURLOPT_HTTPGET, 1L);

    if (! configured)
    {
        showError (ui, wrapper.getLastError());
        return {};
    }

    wrapper.downloadSink = &reply;

    switch (listener.runTransfer (wrapper, status))
    {
        case TransferResult::cancelled:
            ui.showMessage ({ MessageIcon::warning, "Canceled!", "User abort.", { "OK" } });
            return {};

        case TransferResult::failed: showError (ui, wrapper.getLastError()); return {};

        case TransferResult::succeeded: break;
    }

    auto xml = parseServiceReply (reply.getData(), reply.getDataSize());

    if (xml == nullptr)
        showError (ui, "Error reading xml data from server.");

    return xml;
}

bool WebServiceClient::verifyUser (const juce::String& customerId, const juce::String& projectId)
{
    ftp = {};
    serviceCustomerId = {};
    serviceProjectId = {};
    isMultiDisc = false;

    auto xml = request ("VerifyUser", customerId, projectId, 60L, "Connecting to server...");

    if (xml == nullptr)
        return false;

    const auto reply = VerifyUserReply::read (*xml);
    serviceCustomerId = reply.customerId;
    serviceProjectId = reply.projectId;
    isMultiDisc = reply.isMultiDisc;

    const auto problem = reply.findProblem();

    if (reply.failed || problem.isNotEmpty())
    {
        showError (ui, problem);
        return false;
    }

    ftp = reply.ftp;
    return true;
}

bool WebServiceClient::createActivities()
{
    successText = {};

    auto xml = request ("CreateActivities", serviceCustomerId, serviceProjectId, 600L,
                        "Waiting for remote server to test the files...");

    if (xml == nullptr)
        return false;

    const auto reply = CreateActivitiesReply::read (*xml);

    if (reply.failed)
    {
        showError (ui, reply.errorText);
        return false;
    }

    if (! reply.succeeded)
    {
        showError (ui, "Unexpected response from remote server.");
        return false;
    }

    successText = reply.successText;
    showInfo (ui, "Success!", successText);
    return true;
}

} // namespace vantrell
