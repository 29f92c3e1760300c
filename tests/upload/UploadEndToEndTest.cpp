#include "upload/FtpUploader.h"
#include "upload/StandinService.h"
#include "upload/WebServiceClient.h"

#include "support/FileContents.h"
#include "support/FilesetFixtures.h"
#include "support/ScriptedInteraction.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace vantrell::test
{

namespace
{
/** One customer's upload as the workflow runs it, stopping at the first step that fails. */
struct Delivery
{
    explicit Delivery (const StandinService& service) : client (listener, service.baseUrl()) {}

    bool run (const juce::String& customer, const juce::String& project, const juce::File& fileset, int disc = 0)
    {
        if (! client.verifyUser (customer, project))
            return false;

        FtpUploader uploader (listener, client.getFtpAccount());
        return uploader.deleteRemoteContents (disc) && uploader.uploadFiles (fileset, filesetFileNames(), disc)
               && client.createActivities();
    }

    ScriptedInteraction ui;
    TransferProgressListener listener { ui };
    WebServiceClient client;
};

const juce::String demoSuccess = "Success!|Upload received: 6 files tested, all checksums match.";
} // namespace

TEST (Upload, DeliversTheDemoProjectAndTheServiceConfirmsIt)
{
    StandinService service;
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), 2000000);

    Delivery delivery (service);
    delivery.ui.answer ("OK");
    ASSERT_TRUE (delivery.run ("DEMO-1001", "Q-2002", fileset.get()));
    EXPECT_EQ (delivery.ui.transcript(), juce::StringArray ({ demoSuccess }));
    EXPECT_EQ (delivery.ui.boxes[0].icon, MessageIcon::info);
    EXPECT_EQ (delivery.client.getSuccessText(), demoSuccess.fromFirstOccurrenceOf ("|", false, false));

    for (auto& file : fileset.get().findChildFiles (juce::File::findFiles, false, "*"))
        EXPECT_EQ (contentOf (service.homeOf ("demo").getChildFile ("incoming/Q-2002/" + file.getFileName())),
                   contentOf (file))
            << file.getFileName();
}

TEST (Upload, DeliversOneDiscOfASetIntoItsOwnFolder)
{
    StandinService service;
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), 10000);

    Delivery delivery (service);
    delivery.ui.answer ("OK");
    ASSERT_TRUE (delivery.run ("DEMO-1001", "Q-2003", fileset.get(), 2));
    EXPECT_TRUE (delivery.client.isMultiDiscProject());
    EXPECT_EQ (delivery.ui.transcript(), juce::StringArray ({ demoSuccess }));
    EXPECT_TRUE (service.homeOf ("demo-set").getChildFile ("incoming/Q-2003/disc2/IMAGE.DAT").existsAsFile());
}

TEST (Upload, SendsTheControlFilesOfThisRunDeciphered)
{
    StandinService service;
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), 10000); // its MD5 list holds the plain files' sums

    ControlFileCipher cipher;
    std::map<juce::String, juce::MemoryBlock> plain;

    for (auto* name : { "DDPID", "DDPMS", "PQDESCR" })
    {
        const auto file = fileset.get().getChildFile (name);
        auto data = contentOf (file);
        plain[name] = data;
        cipher.encipher (data.getData(), data.getSize());
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    }

    Delivery delivery (service);
    delivery.listener.setControlFileCipher (&cipher);
    delivery.ui.answer ("OK");
    ASSERT_TRUE (delivery.run ("DEMO-1001", "Q-2002", fileset.get()));
    EXPECT_EQ (delivery.ui.transcript(), juce::StringArray ({ demoSuccess }));

    for (auto& [name, data] : plain)
        EXPECT_EQ (contentOf (service.homeOf ("demo").getChildFile ("incoming/Q-2002/" + name)), data) << name;
}

TEST (Upload, ACancelAtEveryStageEndsWithItsUserAbortAndChangesNothingLocally)
{
    // Larger than what the loopback connection's buffers take in at once, and slow enough that a
    // cancel of the image's transfer comes while it is under way.
    constexpr int imageBytes = 12000000;
    StandinService service ({ {}, {}, 2000000 });
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), imageBytes);
    const auto before = fileset.get().findChildFiles (juce::File::findFiles, true, "*");
    const auto checksums = fileset.get().getChildFile ("MD5-Checksum.md5").loadFileAsString();
    const auto serverImage = service.homeOf ("demo").getChildFile ("incoming/Q-2002/IMAGE.DAT");

    // Each stage's window by its place among the jobs of a full run (verification, deletion, the
    // seven files in name order, registration), when it is cancelled (after so many progress
    // values, or -1: once the transfer is under way), and the box its cancel ends with.
    const struct
    {
        int job;
        int progressCalls;
        const char* box;
    } stages[] = {
        { 0, 1, "Canceled!|User abort." }, // VerifyUser
        { 1, 1, "Ready!|User abort." },    // deleting the earlier fileset
        { 2, 1, "Ready!|User abort." },    // the first file
        { 6, -1, "Ready!|User abort." },   // IMAGE.DAT, once under way
        { 9, 1, "Canceled!|User abort." }, // CreateActivities
    };

    for (auto stage : stages)
    {
        Delivery delivery (service);
        delivery.ui.answer ("OK");
        delivery.ui.cancelJob (stage.job, stage.progressCalls);

        EXPECT_FALSE (delivery.run ("DEMO-1001", "Q-2002", fileset.get())) << stage.job;
        EXPECT_EQ (delivery.ui.transcript(), juce::StringArray ({ stage.box })) << stage.job;
        EXPECT_EQ ((int) delivery.ui.jobs.size(), stage.job + 1);
        EXPECT_EQ (delivery.ui.boxes[0].icon, MessageIcon::warning);

        // Only a run that got past the image's transfer leaves the whole image on the server.
        if (stage.job == 6)
        {
            const auto image = service.uploadsOf ("IMAGE.DAT", 1);
            ASSERT_EQ (image.size(), 1u);
            EXPECT_LT (image[0].size, imageBytes);
        }

        EXPECT_EQ (serverImage.getSize() == imageBytes, stage.job > 6) << stage.job;
    }

    EXPECT_EQ (fileset.get().findChildFiles (juce::File::findFiles, true, "*"), before);
    EXPECT_EQ (fileset.get().getChildFile ("MD5-Checksum.md5").loadFileAsString(), checksums);
    EXPECT_EQ (md5sumOf (fileset.get().getChildFile ("MD5-Checksum.md5")).length(), 32);
    EXPECT_TRUE (md5sumAcceptsChecksumList (fileset.get()));
}

TEST (Upload, AWrongCustomerGetsTheServicesAnswerAndNothingIsSent)
{
    StandinService service;
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder fileset;
    makeFileset (fileset.get(), 1000);

    Delivery delivery (service);
    delivery.ui.answer ("OK");
    EXPECT_FALSE (delivery.run ("DEMO-1001", "Q-9999", fileset.get()));
    EXPECT_EQ (delivery.ui.transcript(), juce::StringArray ({ "Error!|Unknown customer ID or project ID." }));
    EXPECT_FALSE (service.homeOf ("demo").getChildFile ("incoming").exists());
}

} // namespace vantrell::test
