#include "ddp/GrowingFileHasher.h"
#include "support/ExternalTool.h"
#include "support/FilesetFixtures.h"

#include <gtest/gtest.h>

using namespace vantrell;
using namespace vantrell::test;

TEST (GrowingFileHasher, HashesEveryByteAppendedWhileItReadsAcrossReopenedStreams)
{
    TemporaryFolder tmp;
    const auto file = tmp / "image";
    GrowingFileHasher hasher (file);
    juce::Random random (11);

    // The writer appends in pieces through several streams, as the image is written track by track.
    for (int stream = 0; stream < 3; ++stream)
    {
        juce::FileOutputStream out (file, 32768);

        for (int piece = 0; piece < 40; ++piece)
        {
            juce::MemoryBlock bytes ((size_t) random.nextInt (100000));
            random.fillBitsRandomly (bytes.getData(), bytes.getSize());
            out.write (bytes.getData(), bytes.getSize());
            hasher.dataWritten();

            if (piece % 10 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    const auto digest = hasher.finish();
    EXPECT_EQ (digest.length(), 32);
    EXPECT_EQ (digest, md5sumOf (file));
}

TEST (GrowingFileHasher, AFileNeverWrittenHasNoDigestAndAnAbandonedHasherStops)
{
    TemporaryFolder tmp;

    GrowingFileHasher never (tmp / "never");
    EXPECT_EQ (never.finish(), "");

    // Without finish() the reader would wait for more bytes forever; the destructor must stop it
    // (a hang here ends in the test's timeout).
    (tmp / "partial").replaceWithText ("some bytes");
    {
        GrowingFileHasher abandoned (tmp / "partial");
        abandoned.dataWritten();
    }
    SUCCEED();
}
