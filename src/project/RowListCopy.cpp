/*
 * Swaps each row for a copy and returns the untouched originals.
 */
#include "project/RowListCopy.h"

namespace vantrell
{

RowList copyRowsOnWrite (RowList& list)
{
    auto before = list;

    for (auto& row : list)
        row = makeRow (*row);

    return before;
}

} // namespace vantrell
