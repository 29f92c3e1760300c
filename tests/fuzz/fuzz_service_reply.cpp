// The manufacturer's web-service replies come from the network: any bytes must end in a
// parsed reply or a clean refusal.

#include "upload/CreateActivitiesReply.h"
#include "upload/ServiceReply.h"
#include "upload/VerifyUserReply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (auto xml = vantrell::parseServiceReply (data, size))
    {
        const auto verify = vantrell::VerifyUserReply::read (*xml);
        (void) verify.findProblem();
        (void) vantrell::CreateActivitiesReply::read (*xml);
    }

    return 0;
}
