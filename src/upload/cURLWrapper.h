#pragma once

#include "upload/cURLListener.h"

#include <juce_core/juce_core.h>

#include <curl/curl.h>

#include <atomic>

namespace vantrell
{

/**
    Owns one libcurl easy handle and runs one transfer at a time on its own thread, the
    "cURL thread", forwarding libcurl's callbacks to the first registered cURLListener.

    The caller (message thread or a job's thread) sets options, uploadSource and downloadSink,
    calls perform() and learns the outcome through cURLListener::transferFinished. Options and
    streams must not be touched while a transfer runs. Deleting a wrapper whose transfer still
    runs makes the next progress or read callback abort and waits for the thread to end.
*/
class cURLWrapper final : private juce::Thread
{
public:
    cURLWrapper();
    ~cURLWrapper() override;

    /** Makes the easy handle and routes libcurl's callbacks to this wrapper. May be called again
        on the same wrapper. False (with getLastError) when libcurl refuses. */
    bool init();

    bool setOption (CURLoption option, long value);
    bool setOption (CURLoption option, void* value);
    /** The text is handed over as UTF-8; libcurl keeps its own copy. */
    bool setOption (CURLoption option, const juce::String& text);

    /** The number of bytes this upload will send (CURLOPT_INFILESIZE_LARGE). */
    bool setUploadSize (juce::int64 numBytes);

    /** Commands sent after the transfer (CURLOPT_POSTQUOTE); null clears them. The list must
        outlive the transfer. */
    bool setPostQuote (curl_slist* commands);

    void addListener (cURLListener* listener);
    void removeListener (cURLListener* listener);

    /** Starts the transfer on the cURL thread unless one is running; returns at once. */
    bool perform();

    /** Waits until the cURL thread has ended after transferFinished, so that the next perform()
        starts a new transfer. */
    void waitForTransferToEnd();

    /** Bytes libcurl sent in the last transfer. */
    bool getUploadedBytes (double& uploaded) const;

    /** The size the server reported for the last transfer's file, or -1 when it gave none. */
    juce::int64 getRemoteFileSize() const;

    juce::String getLastError() const;

    /** The HTTP status of the last transfer's reply (200, 404, ...), or 0 when there was none. */
    long getResponseCode() const;

    /** Percent-encodes everything but the unreserved characters, for query values and path
        segments. */
    static juce::String escape (const juce::String& text);

    /** Data to send; read by the read callback. Not owned. */
    juce::InputStream* uploadSource = nullptr;

    /** Receives downloaded data. Not owned. */
    juce::OutputStream* downloadSink = nullptr;

    /** The byte count of the last "Content-Length: " header line a listener saw. */
    std::atomic<juce::int64> remoteLength { 0 };

private:
    void run() override;
    bool check (CURLcode code);
    juce::Array<cURLListener*> currentListeners() const;
    cURLListener* firstListener() const;

    static int progressCallback (void* wrapper, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                                 curl_off_t uploaded);
    static size_t writeCallback (char* data, size_t size, size_t count, void* wrapper);
    static size_t readCallback (char* buffer, size_t size, size_t count, void* wrapper);
    static size_t headerCallback (char* data, size_t size, size_t count, void* wrapper);

    CURL* handle = nullptr;
    mutable juce::CriticalSection errorLock;
    juce::String lastError;
    mutable juce::CriticalSection listenerLock;
    juce::Array<cURLListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (cURLWrapper)
};

} // namespace vantrell
