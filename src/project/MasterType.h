#pragma once

namespace vantrell
{

/** Where the customer's master comes from, chosen when the workspace opens. Wherever a number
    stands for it, it is 0 or 1 as given here. */
enum class MasterType
{
    individualFiles = 0, ///< WAV, AIFF or FLAC files loaded from disk
    audioCD = 1          ///< a physical audio CD, copied from a drive
};

} // namespace vantrell
