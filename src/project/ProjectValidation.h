#pragma once

#include "core/UserInteraction.h"
#include "project/CDItem.h"
#include "project/TextRules.h"

#include <functional>

namespace vantrell
{

/** What validateProject needs from its caller besides the project. */
struct ValidationOptions
{
    /** Called when the MCN's check digit is wrong, before the question, so that the workspace
        can select the digit in its MCN field. May be empty. */
    std::function<void()> showMcnCheckDigit;
};

/**
    Holds the project against the rules of the audio CD and of the manufacturer's intake before
    it is written for upload. Stops at the first hard error ("Error!" box) and returns false;
    rules the customer may knowingly break are asked as "...\n\nIgnore?" questions, where "No"
    returns false and "Yes" lets every later case of the same kind pass in this run.

    Values that cannot fit their fixed-width fields in the DDP files (an MCN of more than 13
    characters, an ISRC of more than 12) and CD-Text of more than one block are hard errors,
    since ignoring them would write a broken fileset.

    Its only change to the project: CD-Text with language code 0 gets language code 9 (English).
    Called on the message thread.
*/
bool validateProject (CDItem& project, UserInteraction& ui, const ValidationOptions& options = {});

} // namespace vantrell
