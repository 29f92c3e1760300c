#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

namespace vantrell
{

/**
    Computes the MD5 of a file by reading it back from disk while another thread is still
    appending to it, so that hashing a large image overlaps with writing it instead of
    following it. The bytes hashed are the bytes stored, as when the file is read afterwards.

    The writing thread calls dataWritten() after it has appended (wakes the reader early) and
    finish() once the file is complete; the destructor stops the reader if finish() was never
    called. One writer thread; the reading runs on a thread of its own.
*/
class GrowingFileHasher final
{
public:
    /** Starts reading; the file may not exist yet. */
    explicit GrowingFileHasher (const juce::File& file);
    ~GrowingFileHasher();

    /** Tells the reader that more bytes may be there. */
    void dataWritten() noexcept;

    /** The file is complete: hashes what is left and returns the digest as lower-case
        hexadecimal (empty when the file could not be read). */
    juce::String finish();

private:
    class FollowingStream;

    void run();

    const juce::File file;
    std::atomic<bool> writerDone { false }, abandoned { false };
    juce::WaitableEvent moreData;
    juce::String result;
    std::thread reader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrowingFileHasher)
};

} // namespace vantrell
