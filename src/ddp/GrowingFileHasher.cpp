#include "ddp/GrowingFileHasher.h"

#include <juce_cryptography/juce_cryptography.h>

namespace vantrell
{

/** Reads the file as it grows: at the end of what is there it waits for the writer, and it
    only reports the end once the writer is done and every byte has been read. */
class GrowingFileHasher::FollowingStream final : public juce::InputStream
{
public:
    explicit FollowingStream (GrowingFileHasher& ownerToUse) : owner (ownerToUse) {}

    bool ok() const { return input != nullptr; }

    bool open()
    {
        while (input == nullptr)
        {
            if (owner.abandoned)
                return false;

            const auto done = owner.writerDone.load();

            if (owner.file.existsAsFile())
                input = std::make_unique<juce::FileInputStream> (owner.file);

            if (input != nullptr && input->failedToOpen())
                input.reset();

            if (input == nullptr && done)
                return false;

            if (input == nullptr)
                owner.moreData.wait (10);
        }

        return true;
    }

    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return finished; }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64) override { return false; }

    int read (void* destination, int maxBytes) override
    {
        while (! finished && ! owner.abandoned)
        {
            if (bufferStart < bufferEnd)
            {
                const auto n = juce::jmin (maxBytes, bufferEnd - bufferStart);
                std::memcpy (destination, buffer + bufferStart, (size_t) n);
                bufferStart += n;
                position += n;
                return n;
            }

            // Whether the writer was done must be known before reading, or the last bytes
            // written between a short read and the check could be missed.
            const auto done = owner.writerDone.load();
            bufferStart = 0;
            bufferEnd = juce::jmax (0, input->read (buffer, (int) sizeof (buffer)));

            if (bufferEnd == 0)
            {
                if (done)
                    finished = true;
                else
                    owner.moreData.wait (10);
            }
        }

        return 0;
    }

private:
    GrowingFileHasher& owner;
    std::unique_ptr<juce::FileInputStream> input;
    char buffer[1 << 20];
    int bufferStart = 0, bufferEnd = 0;
    juce::int64 position = 0;
    bool finished = false;
};

GrowingFileHasher::GrowingFileHasher (const juce::File& fileToHash) : file (fileToHash)
{
    reader = std::thread ([this] { run(); });
}

GrowingFileHasher::~GrowingFileHasher()
{
    if (reader.joinable())
    {
        abandoned = true;
        moreData.signal();
        reader.join();
    }
}

void GrowingFileHasher::dataWritten() noexcept { moreData.signal(); }

juce::String GrowingFileHasher::finish()
{
    writerDone = true;
    moreData.signal();
    reader.join();
    return result;
}

void GrowingFileHasher::run()
{
    auto stream = std::make_unique<FollowingStream> (*this);

    if (! stream->open())
        return;

    const juce::MD5 md5 (*stream, -1);

    if (! abandoned)
        result = md5.toHexString();
}

} // namespace vantrell
