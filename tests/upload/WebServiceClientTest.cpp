#include "upload/ServiceReply.h"
#include "upload/StandinService.h"
#include "upload/WebServiceClient.h"

#include "support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace vantrell::test
{

namespace
{
/** The reply format: the ProjectInfo document, escaped, as the text of a "string" element. */
juce::String serviceReply (const juce::String& projectInfo)
{
    // & is escaped first; otherwise the & of "&lt;" and "&gt;" would be escaped again. Example:
    // "<a>&" becomes "&lt;a&gt;&amp;".
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<string xmlns=\"http://tempuri.org/\">"
           + projectInfo.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;") + "</string>";
}

juce::var withProperty (juce::var entry, const juce::Identifier& name, const juce::var& value)
{
    // entry is a copy of the var, but copies share the one DynamicObject, so the caller's entry
    // changes too; entry must hold an object, as standinProject's do.
    entry.getDynamicObject()->setProperty (name, value);
    return entry;
}

juce::var rawReplyProject (const juce::String& projectId, const juce::String& reply)
{
    // A project under customer "raw" whose whole reply text the test supplies.
    return withProperty (standinProject ("raw", projectId), "rawReply", reply);
}
} // namespace

TEST (WebServiceClient, UnescapesInTheFixedOrder)
{
    // Each entity is replaced in its own pass, &amp; first: "&amp;amp;" loses one level to
    // "&amp;", which no later pass touches.
    EXPECT_EQ (unescapeReply ("&lt;a b=&quot;1&quot;&gt;x &amp;amp; y&lt;/a&gt;"), "<a b=\"1\">x &amp; y</a>");
    // An escaped ampersand followed by "lt;" becomes "<": the order is part of the reply format.
    EXPECT_EQ (unescapeReply ("&amp;lt;"), "<");
    // "&amp;quot;&amp;gt;" becomes "&quot;&gt;" after the first pass and "\">" after the later
    // ones.
    EXPECT_EQ (unescapeReply ("&amp;quot;&amp;gt;"), "\">");
}

TEST (WebServiceClient, RepliesWithProcessingInstructionsAreParsedOrRefusedWithoutHanging)
{
    // The escaped document may carry its own declaration after text; an open one is no XML.
    const struct
    {
        const char* reply;
        // The text replyValueOf must find, or nullptr where the reply must be refused.
        const char* firstText;
    } cases[] = {
        { "<string>x &lt;?xml version=\"1.0\"?&gt;&lt;ProjectInfo&gt;&lt;FTPUser&gt;u&lt;/FTPUser&gt;&lt;/ProjectInfo&gt;</string>",
          "x " },
        { "<a>b<?x?>c</a>", "bc" },
        { "<a>b<?x c</a>", nullptr },
    };

    for (auto& c : cases)
    {
        const juce::String reply (c.reply);
        // Parsed from raw UTF-8 bytes, with their byte count rather than the character count.
        auto xml = parseServiceReply (reply.toRawUTF8(), reply.getNumBytesAsUTF8());

        // For the unterminated processing instruction the parser must return at all, and return
        // nullptr.
        if (c.firstText == nullptr)
        {
            EXPECT_EQ (xml, nullptr) << c.reply;
            continue;
        }

        ASSERT_NE (xml, nullptr) << c.reply;
        EXPECT_EQ (replyValueOf (*xml), juce::String (c.firstText)) << c.reply;
    }
}

TEST (WebServiceClient, BuildsTheBaseAddressFromTheServer)
{
    // The fixed service path is appended to the server address; surrounding spaces and a trailing
    // slash are dropped, and an address already ending in the path is kept as it is.
    EXPECT_EQ (webServiceBaseUrl ("http://127.0.0.1:8080"), "http://127.0.0.1:8080/qvtutilities/QVTService.asmx/");
    EXPECT_EQ (webServiceBaseUrl (" https://host.example/ "), "https://host.example/qvtutilities/QVTService.asmx/");
    EXPECT_EQ (webServiceBaseUrl ("https://h/qvtutilities/QVTService.asmx/"),
               "https://h/qvtutilities/QVTService.asmx/");
    // The built-in default server must use https.
    EXPECT_TRUE (juce::String (defaultWebServiceServer).startsWith ("https://"));
}

TEST (WebServiceClient, VerifiesTheDemoCustomerAndRegistersAnUpload)
{
    StandinService service;
    ASSERT_TRUE (service.isRunning());
    ScriptedInteraction ui;
    ui.answer ("OK");
    TransferProgressListener listener (ui);
    WebServiceClient client (listener, service.baseUrl());

    ASSERT_TRUE (client.verifyUser ("DEMO-1001", "Q-2002"));
    const auto& ftp = client.getFtpAccount();
    EXPECT_EQ (ftp.host, "127.0.0.1");
    EXPECT_EQ (ftp.port, juce::String (service.getFtpPort()));
    EXPECT_EQ (ftp.user, "demo");
    EXPECT_TRUE (ftp.password.isNotEmpty());
    EXPECT_EQ (ftp.remoteDir, "/incoming/Q-2002");
    EXPECT_EQ (client.getServiceCustomerId(), "C1001");
    EXPECT_EQ (client.getServiceProjectId(), "P2002");
    EXPECT_FALSE (client.isMultiDiscProject());
    ASSERT_EQ (ui.jobs.size(), 1u);
    EXPECT_EQ (ui.jobs[0].title, "Transfer Progress");
    EXPECT_EQ (ui.jobs[0].status, "Connecting to server...");

    // A second verification on the same client replaces the first one's project data; Q-2003 is a
    // multi-disc project.
    EXPECT_TRUE (client.verifyUser ("DEMO-1001", "Q-2003"));
    EXPECT_TRUE (client.isMultiDiscProject());

    // Nothing uploaded yet: the service's test fails, naming the missing file.
    EXPECT_FALSE (client.createActivities());
    // The single "OK" scripted above answers this box.
    EXPECT_EQ (ui.transcript(), juce::StringArray ({ "Error!|File missing on server: MD5-Checksum.md5" }));
    // The last job's status shows the client waited for the service's test before failing.
    EXPECT_EQ (ui.jobs.back().status, "Waiting for remote server to test the files...");
}

TEST (WebServiceClient, EachFailedVerificationGivesItsMessageAndKeepsNoServerData)
{
    // Wraps ProjectInfo content into an escaped reply.
    const auto full = [] (const juce::String& inner) {
        return serviceReply ("<ProjectInfo>" + inner + "</ProjectInfo>");
    };
    const juce::String host = "<FTPServer>ftp.example</FTPServer>", user = "<FTPUser>u</FTPUser>",
                       password = "<FTPPassword>p</FTPPassword>";

    // Well-formed as it arrives; its "<" is a bare one once unescaped.
    const auto xmlOnlyEscaped = full (host + "<FTPUser>a < b</FTPUser>" + password);
    // The reply as sent parses, so the failure expected below comes from the unescaped inner
    // document, where "a < b" holds a bare "<".
    ASSERT_NE (juce::parseXML (xmlOnlyEscaped), nullptr);

    // Element names are matched exactly, so "ftpserver" counts as a missing host; ProjectInfo must
    // sit inside the string element ("root"); 200000 nested elements, or 110000 escaped ones, must
    // be refused as bad XML; and an Error beside full credentials ("both") is reported.
    const struct
    {
        // The table entry, or void for a project left out of the table.
        juce::var project;
        const char* id;
        const char* message;
    } cases[] = {
        { juce::var(), "no-such-project", "Error!|Unknown customer ID or project ID." },
        { withProperty (standinProject ("raw", "error"), "error", "Project is closed."), "error",
          "Error!|Project is closed." },
        { rawReplyProject ("no-host", full (user + password)), "no-host",
          "Error!|Error reading host data from server." },
        { rawReplyProject ("no-user", full (host + password)), "no-user",
          "Error!|Error reading username data from server." },
        { rawReplyProject ("no-password", full (host + user)), "no-password",
          "Error!|Error reading password data from server." },
        { rawReplyProject ("case", full ("<ftpserver>ftp.example</ftpserver>" + user + password)), "case",
          "Error!|Error reading host data from server." },
        { rawReplyProject ("root", "<reply><ProjectInfo>" + host + user + password + "</ProjectInfo></reply>"), "root",
          "Error!|Error reading host data from server." },
        { rawReplyProject ("not-xml", "Service Unavailable <html"), "not-xml",
          "Error!|Error reading xml data from server." },
        // Nesting deep enough to overflow the stack of a recursive parser, plain and escaped.
        { rawReplyProject ("deep", "<string>" + juce::String::repeatedString ("<a>", 200000) + "</string>"), "deep",
          "Error!|Error reading xml data from server." },
        { rawReplyProject ("deep-escaped",
                           "<string>" + juce::String::repeatedString ("&lt;a&gt;", 110000) + "</string>"),
          "deep-escaped", "Error!|Error reading xml data from server." },
        { rawReplyProject ("xml-only-escaped", xmlOnlyEscaped), "xml-only-escaped",
          "Error!|Error reading xml data from server." },
        { rawReplyProject ("both", full (host + user + password + "<Error>Quota exceeded.</Error>")), "both",
          "Error!|Quota exceeded." },
    };

    // "good" is in the table and every case verifies it before its own project, so the checks
    // below show that a failed verification clears the FTP data the good one set.
    juce::Array<juce::var> projects;
    projects.add (standinProject ("raw", "good"));

    for (auto& c : cases)
        if (! c.project.isVoid())
            projects.add (c.project);

    StandinService service ({ projects, {} });
    ASSERT_TRUE (service.isRunning());

    for (auto& c : cases)
    {
        ScriptedInteraction ui;
        ui.answer ("OK");
        TransferProgressListener listener (ui);
        WebServiceClient client (listener, service.baseUrl());

        ASSERT_TRUE (client.verifyUser ("raw", "good"));
        EXPECT_FALSE (client.verifyUser ("raw", c.id)) << c.id;
        EXPECT_EQ (ui.transcript(), juce::StringArray ({ c.message })) << c.id;
        EXPECT_TRUE (client.getFtpAccount().host.isEmpty()) << c.id;
        EXPECT_TRUE (client.getFtpAccount().password.isEmpty()) << c.id;
        // The test lets "both", whose reply also holds full credentials, keep the service customer
        // ID.
        EXPECT_TRUE (client.getServiceCustomerId().isEmpty() || juce::String (c.id) == "both") << c.id;
    }
}

TEST (WebServiceClient, ReadsRepliesInEveryEncodingAndLetterCaseTheFormatAllows)
{
    // The password "p&amp;w" is escaped again to "p&amp;amp;w" by serviceReply, unescaped once to
    // "p&amp;w" and read by the XML parser as "p&w".
    const auto info = [] (const juce::String& extra) {
        return serviceReply ("<ProjectInfo><FTPServer>ftp.example</FTPServer><FTPUser>u</FTPUser>"
                             "<FTPPassword>p&amp;w</FTPPassword>"
                             + extra + "</ProjectInfo>");
    };

    // The same reply sent in UTF-16, chosen by rawReplyEncoding; the "bom" reply carries three
    // extra leading bytes instead.
    auto utf16 = rawReplyProject ("utf16", info ("<isMultiDisc>TRUE</isMultiDisc>"));
    utf16.getDynamicObject()->setProperty ("rawReplyEncoding", "utf-16");
    auto bom =
        rawReplyProject ("bom", juce::String::fromUTF8 ("\xef\xbb\xbf") + info ("<isMultiDisc>TrUe</isMultiDisc>"));

    StandinService service (
        { juce::Array<juce::var> { utf16, bom, rawReplyProject ("yes", info ("<isMultiDisc>yes</isMultiDisc>")) },
          {} });
    ASSERT_TRUE (service.isRunning());
    ScriptedInteraction ui;
    TransferProgressListener listener (ui);
    WebServiceClient client (listener, service.baseUrl());

    // Both are read as multi-disc: "TRUE" and "TrUe" count as true in any case, while "yes" below
    // does not.
    for (auto* id : { "utf16", "bom" })
    {
        ASSERT_TRUE (client.verifyUser ("raw", id)) << id;
        EXPECT_TRUE (client.isMultiDiscProject()) << id;
        EXPECT_EQ (client.getFtpAccount().password, "p&w");
        // No RemoteDir and no port in the reply: the defaults stay.
        EXPECT_EQ (client.getFtpAccount().remoteDir, "/");
        EXPECT_EQ (client.getFtpAccount().port, "21");
    }

    ASSERT_TRUE (client.verifyUser ("raw", "yes"));
    EXPECT_FALSE (client.isMultiDiscProject());
    // No box appeared, so none needed an answer.
    EXPECT_TRUE (ui.boxes.empty());
}

TEST (WebServiceClient, AnElementWithoutContentLeavesWhatAnEarlierProjectInfoSaid)
{
    // The second ProjectInfo holds RemoteDir and isMultiDisc only empty or self-closing.
    const auto reply = serviceReply ("<ProjectInfo><FTPServer>ftp.example</FTPServer><FTPUser>u</FTPUser>"
                                     "<FTPPassword>p</FTPPassword><RemoteDir>/set</RemoteDir>"
                                     "<isMultiDisc>true</isMultiDisc></ProjectInfo>"
                                     "<ProjectInfo><RemoteDir></RemoteDir><isMultiDisc></isMultiDisc>"
                                     "<isMultiDisc/></ProjectInfo>");
    const auto xml = parseServiceReply (reply.toRawUTF8(), reply.getNumBytesAsUTF8());
    ASSERT_NE (xml, nullptr);

    // read is expected to keep "/set" and true from the first ProjectInfo, and findProblem to
    // return an empty string since nothing required is missing.
    const auto read = VerifyUserReply::read (*xml);
    EXPECT_TRUE (read.isMultiDisc);
    EXPECT_EQ (read.ftp.remoteDir, "/set");
    EXPECT_EQ (read.findProblem(), juce::String());
}

TEST (WebServiceClient, EachCreateActivitiesReplyGivesItsBox)
{
    const auto info = [] (const juce::String& inner) {
        return serviceReply ("<ProjectInfo>" + inner + "</ProjectInfo>");
    };

    // Success and Error element names match in any letter case and an Error outweighs a Success; a
    // reply with neither, or with Success outside ProjectInfo, is unexpected, and a non-XML reply
    // is an XML error. Only a confirmed reply gets the info icon.
    const struct
    {
        juce::String reply;
        bool confirmed;
        const char* box;
    } cases[] = {
        { info ("<success>Files tested.</success>"), true, "Success!|Files tested." },
        { info ("<SUCCESS>Files tested.</SUCCESS><Error>IMAGE.DAT is damaged.</Error>"), false,
          "Error!|IMAGE.DAT is damaged." },
        { info ("<error>Quota exceeded.</error>"), false, "Error!|Quota exceeded." },
        { info ("<Note>Thanks.</Note>"), false, "Error!|Unexpected response from remote server." },
        { "<string><Success>outside ProjectInfo</Success></string>", false,
          "Error!|Unexpected response from remote server." },
        { "<html><body>Bad Gateway", false, "Error!|Error reading xml data from server." },
    };

    juce::Array<juce::var> projects;

    // Project IDs are the case indices "0" to "5"; each entry's rawCreateReply is the reply its
    // createActivities receives.
    for (int i = 0; i < juce::numElementsInArray (cases); ++i)
        projects.add (withProperty (standinProject ("create", juce::String (i)), "rawCreateReply", cases[i].reply));

    StandinService service ({ projects, {} });
    ASSERT_TRUE (service.isRunning());

    for (int i = 0; i < juce::numElementsInArray (cases); ++i)
    {
        ScriptedInteraction ui;
        ui.answer ("OK");
        TransferProgressListener listener (ui);
        WebServiceClient client (listener, service.baseUrl());

        ASSERT_TRUE (client.verifyUser ("create", juce::String (i)));
        EXPECT_EQ (client.createActivities(), cases[i].confirmed) << i;
        EXPECT_EQ (ui.transcript(), juce::StringArray ({ cases[i].box })) << i;
        EXPECT_EQ (ui.boxes[0].icon, cases[i].confirmed ? MessageIcon::info : MessageIcon::warning);
    }
}

TEST (WebServiceClient, SendsHostileIdentifiersPercentEncoded)
{
    // Each would change the address if inserted as it is: a new query key, a fragment, a path.
    const juce::String customer = "ACME&projectID=Q-2002#x", project = "/VerifyUser?a=b c/+%20;..";
    auto entry = standinProject (customer, project);
    entry.getDynamicObject()->setProperty ("serviceCustomerID", "svc&id=1");
    entry.getDynamicObject()->setProperty ("serviceProjectID", "svc#2/3");

    // standinProject ("ACME", "Q-2002") is what the customer text would select if sent unencoded,
    // with "&projectID=Q-2002" read as its own query key and "#x" as a fragment; its remoteDir
    // "/incoming/Q-2002" would then differ from the one checked below.
    StandinService service ({ juce::Array<juce::var> { entry, standinProject ("ACME", "Q-2002") }, {} });
    ASSERT_TRUE (service.isRunning());
    ScriptedInteraction ui;
    ui.answer ("OK");
    TransferProgressListener listener (ui);
    WebServiceClient client (listener, service.baseUrl());

    ASSERT_TRUE (client.verifyUser (customer, project));
    // remoteDir is "/incoming/" followed by the project ID exactly as sent, hence the double
    // slash.
    EXPECT_EQ (client.getFtpAccount().remoteDir, "/incoming//VerifyUser?a=b c/+%20;..");
    // The service's own IDs come back with their & and # unchanged.
    EXPECT_EQ (client.getServiceCustomerId(), "svc&id=1");

    // CreateActivities quotes the service's own identifiers, found only when they arrive intact.
    EXPECT_FALSE (client.createActivities());
    EXPECT_EQ (ui.transcript(), juce::StringArray ({ "Error!|File missing on server: MD5-Checksum.md5" }));
}

TEST (WebServiceClient, RefusesServerValuesThatWouldInjectOrEscape)
{
    // Refused: ".." segments, backslashes or line breaks in the folder; a path, a user part, a
    // port above 65535, an empty port or line breaks in the host; CR or LF in the login.
    const struct
    {
        const char* field;
        const char* value;
        const char* message;
    } cases[] = {
        { "remoteDir", "/incoming/../../etc", "The remote folder sent by the server is not valid." },
        { "remoteDir", "..\\up", "The remote folder sent by the server is not valid." },
        { "remoteDir", "/in\r\nDELE IMAGE.DAT", "The remote folder sent by the server is not valid." },
        { "ftpServer", "127.0.0.1/evil", "The FTP server address sent by the server is not valid." },
        { "ftpServer", "user@127.0.0.1", "The FTP server address sent by the server is not valid." },
        { "ftpServer", "127.0.0.1:21\r\nQUIT", "The FTP server address sent by the server is not valid." },
        { "ftpServer", "127.0.0.1:99999", "The FTP server address sent by the server is not valid." },
        { "ftpServer", "127.0.0.1:", "The FTP server address sent by the server is not valid." },
        { "ftpPassword", "pw\r\nDELE x", "The FTP login sent by the server is not valid." },
        { "ftpUser", "u\nSITE x", "The FTP login sent by the server is not valid." },
    };

    juce::Array<juce::var> projects;

    for (int i = 0; i < juce::numElementsInArray (cases); ++i)
        projects.add (withProperty (standinProject ("hostile", juce::String (i)), cases[i].field, cases[i].value));

    StandinService service ({ projects, {} });
    ASSERT_TRUE (service.isRunning());

    for (int i = 0; i < juce::numElementsInArray (cases); ++i)
    {
        ScriptedInteraction ui;
        ui.answer ("OK");
        TransferProgressListener listener (ui);
        WebServiceClient client (listener, service.baseUrl());

        EXPECT_FALSE (client.verifyUser ("hostile", juce::String (i))) << cases[i].value;
        EXPECT_EQ (ui.transcript(), juce::StringArray ({ juce::String ("Error!|") + cases[i].message }))
            << cases[i].value;
        // A refused reply leaves no host in the FTP account.
        EXPECT_TRUE (client.getFtpAccount().host.isEmpty());
    }
}

TEST (WebServiceClient, ReportsAServiceThatDoesNotAnswerAndAUserAbort)
{
    ScriptedInteraction ui;
    // Three boxes are expected, one per failing call.
    ui.answer ("OK").answer ("OK").answer ("OK");
    TransferProgressListener listener (ui);
    const RefusingLoopbackPort refusing;
    // The port is bound but not listening, so connecting fails with libcurl's connect error.
    WebServiceClient absent (listener, webServiceBaseUrl ("http://127.0.0.1:" + juce::String (refusing.get())));

    EXPECT_FALSE (absent.verifyUser ("DEMO-1001", "Q-2002"));
    // createActivities after a failed verifyUser still contacts the server and gives the same
    // message.
    EXPECT_FALSE (absent.createActivities());

    StandinService service;
    ASSERT_TRUE (service.isRunning());
    WebServiceClient client (listener, service.baseUrl());
    // The next job is cancelled after one progress value, so verification ends with a user abort
    // instead of a reply.
    ui.cancelNextJobAfter (1);
    EXPECT_FALSE (client.verifyUser ("DEMO-1001", "Q-2002"));

    // The expected text is libcurl's own message for CURLE_COULDNT_CONNECT.
    const auto refused = "Error!|" + juce::String (curl_easy_strerror (CURLE_COULDNT_CONNECT));
    const juce::StringArray expected { refused, refused, "Canceled!|User abort." };
    EXPECT_EQ (ui.transcript(), expected);
    EXPECT_EQ (ui.boxes.back().icon, MessageIcon::warning);
}

} // namespace vantrell::test
