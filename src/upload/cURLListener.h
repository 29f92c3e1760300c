#pragma once

#include <cstddef>

namespace vantrell
{

class cURLWrapper;

/**
    Receives what one libcurl transfer does: its start and end, its progress, and the bytes it
    reads, writes and sees in header lines. Every operation is called on the wrapper's
    "cURL thread".
*/
class cURLListener
{
public:
    virtual ~cURLListener() = default;

    /** Just before the transfer begins. */
    virtual void transferStarting() = 0;

    /** After the transfer ended; failed when libcurl reported an error. */
    virtual void transferFinished (bool failed) = 0;

    /** libcurl's progress report; a non-zero result aborts the transfer. */
    virtual int transferProgress (cURLWrapper& wrapper, double downloadTotal, double downloaded, double uploadTotal,
                                  double uploaded) = 0;

    /** Received bytes; any result other than size * count aborts the transfer. */
    virtual size_t writeData (const void* data, size_t size, size_t count, cURLWrapper& wrapper) = 0;

    /** Fills buffer with bytes to send; returns how many (0 = end of data) or CURL_READFUNC_ABORT. */
    virtual size_t readData (void* buffer, size_t size, size_t count, cURLWrapper& wrapper) = 0;

    /** One header line (for FTP: one server reply line); any result other than size * count aborts. */
    virtual size_t headerData (const void* data, size_t size, size_t count, cURLWrapper& wrapper) = 0;
};

} // namespace vantrell
