/*
 * Turns a drive's medium state into status text and decides whether a burn or copy job may start
 * on it.
 */
#include "drive/MediumStatus.h"

#include "project/CDDuration.h"

namespace vantrell
{

juce::String describeMedium (const MediumState& medium, DrivePurpose purpose)
{
    if (! medium.present)
        return "No disc";

    if (! medium.isCD)
        return "Wrong mediatype, insert a CD";

    if (medium.freeBlocks > 0 && medium.blank)
        return juce::String (medium.freeBlocks / cd::framesPerMinute) + " min free (a blank disc)";

    return purpose == DrivePurpose::burning ? "Insert a blank disc" : "Disc contains data";
}

bool mediumSuitsJob (const MediumState& medium, DrivePurpose purpose)
{
    // Burning wants a blank disc and copying a non-blank one. A blank disc with zero free blocks
    // still passes for burning.
    return medium.present && medium.isCD && (purpose == DrivePurpose::burning) == medium.blank;
}

} // namespace vantrell
