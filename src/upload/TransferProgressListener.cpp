/*
 * Runs one libcurl transfer at a time inside a modal progress job and answers the wrapper's
 * callbacks from the transfer thread. runTransfer resets the shared atomics, starts the transfer
 * and polls transferEnded until transferFinished signals it. The callbacks check transferCancelled
 * first, so a stop request aborts them. When a cipher is set, readData deciphers control files
 * through readDecipheredAt.
 */
#include "upload/TransferProgressListener.h"

#include "ddp/DDPRecords.h"

#include <climits>

namespace vantrell
{

TransferProgressListener::TransferProgressListener (UserInteraction& interaction) : ui (interaction) {}

TransferResult TransferProgressListener::runTransfer (cURLWrapper& wrapper, const juce::String& status)
{
    // These values carry over from the last transfer. A transferEnded still signalled from then
    // would end the wait loop at once.
    transferCancelled = false;
    progressValue = 0.0;
    transferEnded.reset();

    // Stays cancelled unless the job body runs to its end with no stop request, including when the
    // window stops before the transfer starts.
    auto result = TransferResult::cancelled;

    const auto finishedNormally = ui.runJob ({ "Transfer Progress", status, true }, [&] (JobProgress& progress) {
        progress.setProgress (0.0);

        if (progress.shouldStop())
            return;

        wrapper.addListener (this);
        wrapper.perform();

        // The window stays up until the transfer has really ended, also after "Cancel": the
        // callbacks abort at their next call, and nothing may outlive the window's streams.
        while (! transferEnded.wait (50))
        {
            if (progress.shouldStop())
                transferCancelled = true;

            progress.setProgress (progressValue.load());
        }

        wrapper.waitForTransferToEnd();
        wrapper.removeListener (this);
        progress.setProgress (progressValue.load());

        if (! transferCancelled)
            result = lastTransferFailed ? TransferResult::failed : TransferResult::succeeded;
    });

    // Whatever result holds, a job the window ended early counts as cancelled. Setting the flag
    // makes any later callback abort.
    if (! finishedNormally)
    {
        transferCancelled = true;
        return TransferResult::cancelled;
    }

    return result;
}

void TransferProgressListener::transferStarting()
{
    // Nothing to wait for: runTransfer starts the transfer from inside the window's job, so the
    // window is already up and its end cannot be missed.
}

void TransferProgressListener::transferFinished (bool failed)
{
    lastTransferFailed = failed;
    transferEnded.signal();
}

int TransferProgressListener::transferProgress (cURLWrapper& wrapper, double downloadTotal, double downloaded,
                                                double uploadTotal, double uploaded)
{
    // A nonzero return from the progress callback makes libcurl abort the transfer.
    if (transferCancelled)
        return -1;

    double fraction = 0.0;

    // For a resumed upload the source position counts the whole file. Resuming at 600 of 1000
    // bytes with 100 more read shows 0.7.
    if (downloadTotal > uploadTotal)
        fraction = downloaded / downloadTotal;
    else if (auto* source = wrapper.uploadSource)
        // The source's position, so that a resumed upload shows the whole file's progress.
        fraction =
            source->getTotalLength() > 0 ? (double) source->getPosition() / (double) source->getTotalLength() : 0.0;
    else if (uploadTotal > 0)
        fraction = uploaded / uploadTotal;

    progressValue = juce::jlimit (0.0, 1.0, fraction);
    return 0;
}

size_t TransferProgressListener::writeData (const void* data, size_t size, size_t count, cURLWrapper& wrapper)
{
    if (transferCancelled)
        return 0;

    const auto numBytes = size * count;

    // With no sink, received bytes are accepted and dropped. Returning less than was given, as 0
    // below, fails the transfer.
    if (wrapper.downloadSink == nullptr)
        return numBytes;

    if (numBytes == 0 || ! wrapper.downloadSink->write (data, numBytes))
        return 0;

    return numBytes;
}

bool TransferProgressListener::isEncipheredControlFile (juce::InputStream& source) const
{
    if (cipher == nullptr)
        return false;

    auto* fileStream = dynamic_cast<juce::FileInputStream*> (&source);

    if (fileStream == nullptr)
        return false;

    return ddp::names::isControlFile (fileStream->getFile().getFileName());
}

size_t TransferProgressListener::readData (void* buffer, size_t size, size_t count, cURLWrapper& wrapper)
{
    if (transferCancelled)
        return CURL_READFUNC_ABORT;

    auto* source = wrapper.uploadSource;

    // A missing or empty source ends the upload; 0 tells libcurl there is no more data.
    if (source == nullptr || source->getTotalLength() <= 0)
        return 0;

    const auto numBytes = juce::jmin (size * count, (size_t) INT_MAX);

    if (numBytes == 0)
        return 0;

    const auto numRead = isEncipheredControlFile (*source) ? readDecipheredAt (*source, *cipher, buffer, numBytes)
                                                           : source->read (buffer, (int) numBytes);

    return numRead < 0 ? (size_t) CURL_READFUNC_ABORT : (size_t) numRead;
}

size_t TransferProgressListener::headerData (const void* data, size_t size, size_t count, cURLWrapper& wrapper)
{
    if (transferCancelled)
        return 0;

    const auto numBytes = size * count;
    const auto line = juce::String::fromUTF8 (static_cast<const char*> (data), (int) numBytes);
    // Matched in any case and 16 characters long, so "Content-Length: 1234" yields 1234.
    const auto index = line.toLowerCase().lastIndexOf ("content-length: ");

    if (index >= 0)
    {
        const auto digits = line.substring (index + 16).initialSectionContainingOnly ("0123456789");

        if (digits.isNotEmpty())
            wrapper.remoteLength = digits.getLargeIntValue();
    }

    return numBytes;
}

//==============================================================================
namespace
{
// Streams may return fewer bytes than asked. A zero or negative read before all have arrived is a
// failure.
bool readFully (juce::InputStream& source, char* dest, int numBytes)
{
    while (numBytes > 0)
    {
        const auto numRead = source.read (dest, numBytes);

        if (numRead <= 0)
            return false;

        dest += numRead;
        numBytes -= numRead;
    }

    return true;
}
} // namespace

int readDecipheredAt (juce::InputStream& source, const ControlFileCipher& cipher, void* dest, size_t numBytes)
{
    constexpr auto group = (juce::int64) ControlFileCipher::groupBytes;
    const auto position = source.getPosition();
    const auto total = source.getTotalLength();

    if (position >= total || numBytes == 0)
        return 0;

    // INT_MAX minus 16 leaves room for the widening of up to 14 bytes, so the block still fits an
    // int.
    const auto end = juce::jmin (total, position + (juce::int64) juce::jmin (numBytes, (size_t) INT_MAX - 16));

    // Widen the read to whole groups counted from the start of the file: a group can only be
    // deciphered as a whole, wherever libcurl's buffer or a resume happens to begin.
    const auto groupStart = position - position % group;
    // With 8-byte groups, position 10 and end 21 in a 30-byte file read bytes 8 to 24 and hand out
    // bytes 10 to 20.
    const auto groupEnd = juce::jmin (total, (end + group - 1) / group * group);

    juce::HeapBlock<char> block ((size_t) (groupEnd - groupStart));

    if (! source.setPosition (groupStart) || ! readFully (source, block.get(), (int) (groupEnd - groupStart)))
        return -1;

    cipher.decipher (block.get(), (size_t) (groupEnd - groupStart));
    std::memcpy (dest, block.get() + (position - groupStart), (size_t) (end - position));

    // The widened read left the stream past the bytes handed out. The next call continues from
    // this position.
    if (! source.setPosition (end))
        return -1;

    return (int) (end - position);
}

} // namespace vantrell
