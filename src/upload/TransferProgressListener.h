#pragma once

#include "core/UserInteraction.h"
#include "ddp/ControlFileCipher.h"
#include "upload/cURLListener.h"
#include "upload/cURLWrapper.h"

#include <atomic>

namespace vantrell
{

/** How the "Transfer Progress" window of one transfer ended. */
enum class TransferResult
{
    failed = -1,
    cancelled = 0,
    succeeded = 1
};

/**
    The listener every transfer of an upload reports to: it runs each transfer behind the modal
    "Transfer Progress" window of a UserInteraction, shows its progress, aborts it when the user
    presses "Cancel", and, when a cipher is set, sends DDPID, DDPMS and PQDESCR deciphered.

    Owned by whoever drives an upload (the workspace, the command-line tool) and shared by the
    web-service client and the FTP transfer. runTransfer() is called on the message thread (or
    the command-line tool's main thread); the cURLListener operations run on the "cURL thread".
*/
class TransferProgressListener final : public cURLListener
{
public:
    explicit TransferProgressListener (UserInteraction& ui);

    UserInteraction& getInteraction() const noexcept { return ui; }

    /** The cipher the control files of the fileset being sent were enciphered with, or null for
        a plain fileset (sent as it is). Not owned; must outlive the transfers. */
    void setControlFileCipher (const ControlFileCipher* cipherToUse) noexcept { cipher = cipherToUse; }

    /** Runs the wrapper's prepared transfer behind the "Transfer Progress" window with this
        status text and waits until it has ended, also after a cancel. */
    TransferResult runTransfer (cURLWrapper& wrapper, const juce::String& status);

    /** The fraction shown by the window's progress bar. */
    double getProgress() const noexcept { return progressValue.load(); }

    /** Makes every callback of the running transfer abort (the window's "Cancel"). */
    void cancelTransfer() noexcept { transferCancelled = true; }

    //==============================================================================
    void transferStarting() override;
    void transferFinished (bool failed) override;
    int transferProgress (cURLWrapper& wrapper, double downloadTotal, double downloaded, double uploadTotal,
                          double uploaded) override;
    size_t writeData (const void* data, size_t size, size_t count, cURLWrapper& wrapper) override;
    size_t readData (void* buffer, size_t size, size_t count, cURLWrapper& wrapper) override;
    size_t headerData (const void* data, size_t size, size_t count, cURLWrapper& wrapper) override;

private:
    bool isEncipheredControlFile (juce::InputStream& source) const;

    UserInteraction& ui;
    const ControlFileCipher* cipher = nullptr;
    std::atomic<bool> transferCancelled { false };
    std::atomic<bool> lastTransferFailed { false };
    std::atomic<double> progressValue { 0.0 };
    juce::WaitableEvent transferEnded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransferProgressListener)
};

/** Reads up to numBytes at the source's position from a file whose 8-byte groups were enciphered
    with cipher, counting the groups from the start of the file, and places the plain bytes in
    dest. The read may start and end anywhere; a trailing part-group is stored plain. Returns the
    number of bytes placed, or -1 when the source could not be read. */
int readDecipheredAt (juce::InputStream& source, const ControlFileCipher& cipher, void* dest, size_t numBytes);

} // namespace vantrell
