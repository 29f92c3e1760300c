#pragma once

#include "drive/DriveCatalogue.h"

namespace vantrell
{

/** The status field's text for the disc in the drive: "No disc", "Wrong mediatype, insert a CD",
    "%d min free (a blank disc)", and otherwise "Insert a blank disc" when burning or "Disc
    contains data" when copying. */
juce::String describeMedium (const MediumState& medium, DrivePurpose purpose);

/** Whether a job may start: burning needs a blank CD, copying a CD that is not blank. */
bool mediumSuitsJob (const MediumState& medium, DrivePurpose purpose);

} // namespace vantrell
