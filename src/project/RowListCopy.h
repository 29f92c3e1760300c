#pragma once

#include "project/IndexItem.h"

namespace vantrell
{

/**
    Copy-on-write of a row list: replaces every row object of the list by a fresh copy and
    returns the previous row objects, in order. The change is then made on the copies, so the
    returned "before" list stays untouched for an undo action (or for putting it back when the
    user declines the change).
*/
RowList copyRowsOnWrite (RowList& list);

} // namespace vantrell
