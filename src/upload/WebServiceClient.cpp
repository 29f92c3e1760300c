/*
 * Talks to the web service with HTTP GET through a cURLWrapper. request builds the query URL and
 * runs one transfer through the TransferProgressListener into a size-capped memory stream. It then
 * rejects HTTP error statuses and parses the XML, and each failure path shows one message through
 * the UserInteraction and returns null. verifyUser and createActivities build on request.
 * createActivities sends the IDs stored by the last verifyUser call, which stay empty before any
 * call.
 */
#include "upload/WebServiceClient.h"

namespace vantrell
{

namespace
{
/** The service's replies are a few hundred bytes; a reply that inflates far beyond that is not
    one of them, and must not take the memory it asks for. */
constexpr size_t maxReplyBytes = 1 << 20;

/** Keeps at most maxReplyBytes; a write beyond them fails, which ends the transfer. */
class LimitedReply final : public juce::OutputStream
{
public:
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    // The position is just the number of bytes held; setPosition refuses any seek.
    juce::int64 getPosition() override { return (juce::int64) data.getDataSize(); }

    bool write (const void* bytes, size_t numBytes) override
    {
        // Example: with 1,048,500 bytes held, a 100-byte write would reach 1,048,600, which is
        // over 1,048,576. The whole write is refused, so data never exceeds the limit.
        if (data.getDataSize() + numBytes > maxReplyBytes)
        {
            // request reads this flag to tell an oversized reply apart from a network failure.
            tooLarge = true;
            return false;
        }

        return data.write (bytes, numBytes);
    }

    juce::MemoryOutputStream data { 256 };
    bool tooLarge = false;
};
} // namespace

juce::String webServiceBaseUrl (const juce::String& serverAddress)
{
    auto server = serverAddress.trim();

    while (server.endsWithChar ('/'))
        server = server.dropLastCharacters (1);

    // Also accept the service's own address, path included.
    const auto path = juce::String (webServicePath).dropLastCharacters (1);

    // The path compared here lacks its final slash. An address that already ends with the service
    // path is cut back to the bare server, so the path is appended only once.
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
    LimitedReply reply;
    cURLWrapper wrapper;

    // The identifiers are percent-encoded, so that "&", "#" or "/" in them cannot change the address.
    const auto url = serviceBaseUrl.replaceCharacter ('\\', '/') + operation
                     + "?customerID=" + cURLWrapper::escape (customer) + "&projectID=" + cURLWrapper::escape (project);

    // The options are set in one short-circuit chain, so the first refusal skips the rest and its
    // text comes from getLastError. An empty CURLOPT_ACCEPT_ENCODING lets libcurl accept and
    // decode every encoding it supports, so the size cap counts decoded bytes. A low-speed limit
    // of 0 turns that abort off, which leaves CURLOPT_TIMEOUT as the overall limit.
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

    // Each failing outcome shows its own message, and only a successful transfer goes on to the
    // status check.
    switch (listener.runTransfer (wrapper, status))
    {
        case TransferResult::cancelled:
            ui.showMessage ({ MessageIcon::warning, "Canceled!", "User abort.", { "OK" } });
            return {};

        case TransferResult::failed:
            showError (ui, reply.tooLarge
                               ? "The server's reply is larger than " + juce::String ((int) (maxReplyBytes >> 20))
                                     + " MB; it is not an answer of the web service."
                               : wrapper.getLastError());
            return {};

        case TransferResult::succeeded: break;
    }

    // An error page is no answer of the service; say what the server said instead of what the
    // page lacks.
    if (const auto httpStatus = wrapper.getResponseCode(); httpStatus >= 400)
    {
        showError (ui,
                   "The web service answered with HTTP status " + juce::String (httpStatus) + " instead of a reply.");
        return {};
    }

    // parseServiceReply gets the raw bytes and their count; a null result means they were not a
    // readable reply.
    auto xml = parseServiceReply (reply.data.getData(), reply.data.getDataSize());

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
    // The IDs and the multi-disc flag are taken even from a reply that fails its checks. Only ftp
    // waits for a usable reply.
    serviceCustomerId = reply.customerId;
    serviceProjectId = reply.projectId;
    isMultiDisc = reply.isMultiDisc;

    const auto problem = reply.findProblem();

    // failed is tested besides problem because an Error element without text gives an empty
    // problem.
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
    // Cleared first, so after a failed call getSuccessText returns no text from an earlier
    // confirmation.
    successText = {};

    // The timeout is 600 seconds, ten times VerifyUser's, and the status text says the service
    // tests the files before it answers.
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

    // A reply with neither an Error nor a success mark is treated as a failure as well.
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
