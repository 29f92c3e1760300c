#include "upload/WebServiceClient.h"

namespace vantrell
{

juce::String webServiceBaseUrl (const juce::String& serverAddress)
{
    auto server = serverAddress.trim();

    while (server.endsWithChar ('/'))
        server = server.dropLastCharacters (1);

    return server + webServicePath;
}

juce::String unescapeReply (const juce::String& reply)
{
    return reply.replace ("&amp;", "&").replace ("&quot;", "\"").replace ("&gt;", ">").replace ("&lt;", "<");
}

namespace
{
/** An element's value: the text of its first child node; empty when it has none. */
juce::String valueOf (const juce::XmlElement& element)
{
    auto* first = element.getFirstChildElement();
    return first != nullptr && first->isTextElement() ? first->getText() : juce::String();
}

void setIfGiven (juce::String& member, const juce::XmlElement& element)
{
    const auto value = valueOf (element);

    if (value.isNotEmpty())
        member = value;
}

/** Calls visit for every child of every "ProjectInfo" below a root named "string". */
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

WebServiceClient::WebServiceClient (TransferProgressListener& transferListener, const juce::String& baseUrl)
    : listener (transferListener), ui (transferListener.getInteraction()), serviceBaseUrl (baseUrl)
{
}

std::unique_ptr<juce::XmlElement> WebServiceClient::request (const juce::String& operation,
                                                             const juce::String& customer,
                                                             const juce::String& project, long timeoutSeconds,
                                                             const juce::String& status)
{
    cURLWrapper wrapper;
    juce::MemoryOutputStream reply (256);

    // The identifiers are percent-encoded, so that "&", "#" or "/" in them cannot change the address.
    const auto url = serviceBaseUrl.replaceCharacter ('\\', '/') + operation
                   + "?customerID=" + cURLWrapper::escape (customer)
                   + "&projectID=" + cURLWrapper::escape (project);

    const auto configured = wrapper.init()
                         && wrapper.setOption (CURLOPT_ACCEPT_ENCODING, juce::String())
                         && wrapper.setOption (CURLOPT_CONNECTTIMEOUT, 60L)
                         && wrapper.setOption (CURLOPT_TIMEOUT, timeoutSeconds)
                         && wrapper.setOption (CURLOPT_LOW_SPEED_LIMIT, 0L)
                         && wrapper.setOption (CURLOPT_UPLOAD, 0L)
                         && wrapper.setOption (CURLOPT_URL, url)
                         && wrapper.setOption (CURLOPT_HTTPGET, 1L);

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

        case TransferResult::failed:
            showError (ui, wrapper.getLastError());
            return {};

        case TransferResult::succeeded:
            break;
    }

    // Handles a UTF-16 byte-order mark of either order and skips a UTF-8 one.
    const auto text = juce::String::createStringFromData (reply.getData(), (int) reply.getDataSize());
    auto xml = juce::XmlDocument (unescapeReply (text)).getDocumentElement();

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

    FtpAccount received;
    bool failed = false;
    juce::String errorText;

    forEachProjectInfoChild (*xml, [&] (const juce::XmlElement& child) {
        const auto name = child.getTagName();

        if (name == "CustomerID")
            setIfGiven (serviceCustomerId, child);
        else if (name == "ProjectID")
            setIfGiven (serviceProjectId, child);
        else if (name == "FTPServer")
            setIfGiven (received.host, child);
        else if (name == "FTPUser")
            setIfGiven (received.user, child);
        else if (name == "FTPPassword")
            setIfGiven (received.password, child);
        else if (name == "RemoteDir")
            setIfGiven (received.remoteDir, child);
        else if (name == "isMultiDisc")
            isMultiDisc = valueOf (child).toLowerCase() == "true";
        else if (name == "Error")
        {
            setIfGiven (errorText, child);
            failed = true;
        }
    });

    const auto fail = [this] (const juce::String& message) {
        showError (ui, message);
        ftp = {};
        return false;
    };

    if (failed)
        return fail (errorText);

    if (received.host.isEmpty())
        return fail ("Error reading host data from server.");

    if (received.user.isEmpty())
        return fail ("Error reading username data from server.");

    if (received.password.isEmpty())
        return fail ("Error reading password data from server.");

    received.setServer (received.host);
    const auto unsafe = received.findUnsafeValue();

    if (unsafe.isNotEmpty())
        return fail (unsafe);

    ftp = received;
    return true;
}

bool WebServiceClient::createActivities()
{
    successText = {};

    auto xml = request ("CreateActivities", serviceCustomerId, serviceProjectId, 600L,
                        "Waiting for remote server to test the files...");

    if (xml == nullptr)
        return false;

    bool succeeded = false, failed = false;
    juce::String success, errorText;

    forEachProjectInfoChild (*xml, [&] (const juce::XmlElement& child) {
        if (child.getTagName().equalsIgnoreCase ("Success"))
        {
            setIfGiven (success, child);
            succeeded = true;
        }
        else if (child.getTagName().equalsIgnoreCase ("Error"))
        {
            setIfGiven (errorText, child);
            failed = true;
        }
    });

    if (failed)
    {
        showError (ui, errorText);
        return false;
    }

    if (! succeeded)
    {
        showError (ui, "Unexpected response from remote server.");
        return false;
    }

    successText = success;
    showInfo (ui, "Success!", success);
    return true;
}

} // namespace vantrell
