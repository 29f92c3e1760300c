#pragma once

#include "project/CDItem.h"

#include <string>

namespace vantrell::ddp
{

/** The PQ descriptor of the laid-out project as the writer stores it (plain text): the lead-in,
    one entry per row (track 1's index 0 once), the lead-out, and for an Enhanced CD the data
    session's lead-in, rows and lead-out before the closing lead-out. Any thread. */
std::string buildPQDescriptor (const CDItem& project);

} // namespace vantrell::ddp
