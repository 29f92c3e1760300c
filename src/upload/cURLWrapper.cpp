/*
 * Wraps one libcurl easy handle behind a juce::Thread. init creates the handle and points its four
 * callbacks and their user data at this wrapper, and the setOption calls pass options straight
 * through. perform starts run on the thread, which calls curl_easy_perform between
 * transferStarting and transferFinished notices to every listener. During a transfer the static
 * callbacks cast the user pointer back to the wrapper and forward to the first non-null listener,
 * or abort when there is none. check turns libcurl failures into text, kept under errorLock for
 * readers on other threads.
 */
#include "upload/cURLWrapper.h"

#include <mutex>

namespace vantrell
{

namespace
{
// libcurl's global state is made once per process: curl_global_init is not thread-safe, and
// wrappers may be created on several threads.
CURLcode initialiseLibcurlOnce()
{
    // A function-local static is initialised once even when several threads call at the same time.
    // Every later call returns that first result, a failure included.
    static const CURLcode result = curl_global_init (CURL_GLOBAL_ALL);
    return result;
}
} // namespace

cURLWrapper::cURLWrapper() : juce::Thread ("cURL thread") {}

cURLWrapper::~cURLWrapper()
{
    // The stop request makes the next progress or read callback abort the transfer.
    stopThread (-1);

    // The handle is cleaned up only after stopThread has waited for the thread, so
    // curl_easy_perform never runs on a freed handle.
    if (handle != nullptr)
        curl_easy_cleanup (handle);
}

bool cURLWrapper::check (CURLcode code)
{
    // Only failures write lastError; a success leaves the previous error text in place.
    if (code == CURLE_OK)
        return true;

    // run writes lastError on the cURL thread while getLastError may read it on another thread,
    // hence the lock.
    const juce::ScopedLock sl (errorLock);
    lastError = curl_easy_strerror (code);
    return false;
}

bool cURLWrapper::init()
{
    // Replacing the handle while run uses it would free it under curl_easy_perform.
    jassert (! isThreadRunning());

    if (! check (initialiseLibcurlOnce()))
        return false;

    // A second init drops the old handle together with all its options, so every option must be
    // set again afterwards.
    if (handle != nullptr)
        curl_easy_cleanup (handle);

    handle = curl_easy_init();

    if (handle == nullptr)
        return check (CURLE_FAILED_INIT);

    // Setting CURLOPT_NOPROGRESS to 0 turns on the progress callback, which is where stop requests
    // and listeners can abort a transfer. Each callback's data pointer is this wrapper, so the
    // static functions can find it.
    return check (curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L))
           && check (curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, &cURLWrapper::progressCallback))
           && check (curl_easy_setopt (handle, CURLOPT_XFERINFODATA, this))
           && check (curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &cURLWrapper::writeCallback))
           && check (curl_easy_setopt (handle, CURLOPT_WRITEDATA, this))
           && check (curl_easy_setopt (handle, CURLOPT_READFUNCTION, &cURLWrapper::readCallback))
           && check (curl_easy_setopt (handle, CURLOPT_READDATA, this))
           && check (curl_easy_setopt (handle, CURLOPT_HEADERFUNCTION, &cURLWrapper::headerCallback))
           && check (curl_easy_setopt (handle, CURLOPT_HEADERDATA, this));
}

bool cURLWrapper::setOption (CURLoption option, long value)
{
    // Without a handle the call records libcurl's failed-init text and returns false instead of
    // touching a null handle.
    return handle != nullptr ? check (curl_easy_setopt (handle, option, value)) : check (CURLE_FAILED_INIT);
}

bool cURLWrapper::setOption (CURLoption option, void* value)
{
    return handle != nullptr ? check (curl_easy_setopt (handle, option, value)) : check (CURLE_FAILED_INIT);
}

bool cURLWrapper::setOption (CURLoption option, const juce::String& text)
{
    return handle != nullptr ? check (curl_easy_setopt (handle, option, text.toRawUTF8())) : check (CURLE_FAILED_INIT);
}

bool cURLWrapper::setUploadSize (juce::int64 numBytes)
{
    // The cast is needed because curl_easy_setopt is variadic and CURLOPT_INFILESIZE_LARGE expects
    // exactly a curl_off_t.
    return handle != nullptr ? check (curl_easy_setopt (handle, CURLOPT_INFILESIZE_LARGE, (curl_off_t) numBytes))
                             : check (CURLE_FAILED_INIT);
}

bool cURLWrapper::setPostQuote (curl_slist* commands)
{
    // libcurl keeps this pointer, not a copy of the list, which is why the list must outlive the
    // transfer.
    return setOption (CURLOPT_POSTQUOTE, static_cast<void*> (commands));
}

void cURLWrapper::addListener (cURLListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    // A listener added twice is stored once, so it hears each callback once.
    listeners.addIfNotAlreadyThere (listener);
}

void cURLWrapper::removeListener (cURLListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    // Removing the first match is enough because addListener never stores duplicates.
    listeners.removeFirstMatchingValue (listener);
}

juce::Array<cURLListener*> cURLWrapper::currentListeners() const
{
    // A copy, so that a listener may be removed while one of its callbacks runs.
    const juce::ScopedLock sl (listenerLock);
    return listeners;
}

cURLListener* cURLWrapper::firstListener() const
{
    // Null entries are skipped. The first non-null listener in registration order gets every data
    // callback; the others hear only start and end.
    for (auto* listener : currentListeners())
        if (listener != nullptr)
            return listener;

    return nullptr;
}

bool cURLWrapper::perform()
{
    // A call while a transfer runs starts nothing and still returns true. The outcome arrives only
    // through transferFinished.
    if (! isThreadRunning())
        startThread();

    return true;
}

// -1 waits with no time limit.
void cURLWrapper::waitForTransferToEnd() { waitForThreadToExit (-1); }

void cURLWrapper::run()
{
    for (auto* listener : currentListeners())
        listener->transferStarting();

    // Starts as failed, so a missing handle reports failure without running libcurl.
    bool failed = true;

    if (handle == nullptr)
    {
        const juce::ScopedLock sl (errorLock);
        lastError = "CURL not initialized";
    }
    else
    {
        // curl_easy_perform blocks this thread for the whole transfer, and every callback below
        // runs on it.
        failed = ! check (curl_easy_perform (handle));
    }

    // Asked afresh: a listener removed while the transfer ran must not hear of its end.
    for (auto* listener : currentListeners())
        listener->transferFinished (failed);
}

bool cURLWrapper::getUploadedBytes (double& uploaded) const
{
    curl_off_t bytes = 0;

    // On failure, uploaded is left untouched and false is returned.
    if (handle == nullptr || curl_easy_getinfo (handle, CURLINFO_SIZE_UPLOAD_T, &bytes) != CURLE_OK)
        return false;

    uploaded = (double) bytes;
    return true;
}

juce::int64 cURLWrapper::getRemoteFileSize() const
{
    curl_off_t size = -1;

    // libcurl itself gives -1 when the size is unknown, so that case and a failed query both
    // return -1.
    if (handle == nullptr || curl_easy_getinfo (handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK)
        return -1;

    return (juce::int64) size;
}

long cURLWrapper::getResponseCode() const
{
    long code = 0;

    // 0 stands for "no response code", the same value libcurl reports when none arrived.
    if (handle == nullptr || curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
        return 0;

    return code;
}

juce::String cURLWrapper::getLastError() const
{
    const juce::ScopedLock sl (errorLock);
    return lastError;
}

juce::String cURLWrapper::escape (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    // Escapes the UTF-8 bytes without a handle. Example: "a b&c" becomes "a%20b%26c".
    char* escaped = curl_easy_escape (nullptr, utf8.data(), (int) utf8.size());

    // A null result becomes an empty string, so the query gets an empty value rather than an
    // unescaped one.
    if (escaped == nullptr)
        return {};

    juce::String result (escaped);
    // libcurl's buffer is freed with curl_free only after its text has been copied into the
    // juce::String.
    curl_free (escaped);
    return result;
}

//==============================================================================
int cURLWrapper::progressCallback (void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                                   curl_off_t uploaded)
{
    auto& wrapper = *static_cast<cURLWrapper*> (user);

    // This check is how the destructor's stopThread aborts a running transfer: a non-zero return
    // makes libcurl stop with a callback-abort error.
    if (wrapper.threadShouldExit())
        return -1;

    if (auto* listener = wrapper.firstListener())
        return listener->transferProgress (wrapper, (double) downloadTotal, (double) downloaded, (double) uploadTotal,
                                           (double) uploaded);
    // With no listener the transfer is aborted rather than left running unwatched.
    return -1;
}

size_t cURLWrapper::writeCallback (char* data, size_t size, size_t count, void* user)
{
    auto& wrapper = *static_cast<cURLWrapper*> (user);

    if (auto* listener = wrapper.firstListener())
        return listener->writeData (data, size, count, wrapper);

    // Returning 0 for a non-empty chunk is a short write, which makes libcurl fail the transfer.
    return 0;
}

size_t cURLWrapper::readCallback (char* buffer, size_t size, size_t count, void* user)
{
    auto& wrapper = *static_cast<cURLWrapper*> (user);

    // CURL_READFUNC_ABORT ends an upload at once when the thread has been asked to exit.
    if (wrapper.threadShouldExit())
        return CURL_READFUNC_ABORT;

    if (auto* listener = wrapper.firstListener())
        return listener->readData (buffer, size, count, wrapper);

    // 0 tells libcurl the data has ended, so without a listener an upload stops early instead of
    // failing.
    return 0;
}

size_t cURLWrapper::headerCallback (char* data, size_t size, size_t count, void* user)
{
    auto& wrapper = *static_cast<cURLWrapper*> (user);

    if (auto* listener = wrapper.firstListener())
        return listener->headerData (data, size, count, wrapper);

    // As with data, returning 0 for a header line aborts the transfer.
    return 0;
}

} // namespace vantrell
