#pragma once

#include "project/CDItem.h"

namespace vantrell
{

/**
    The project file of the command-line tool: JSON holding the fields of CDItem and IndexItem
    under their own names. `rows` starts with row 0; lengths and offsets are frame counts; a
    relative `folder` is relative to the project file; `audioLeadOutGap` and `dataLeadInGap` are
    the lengths of the two gap markers. Any thread, one project at a time.
*/
namespace projectFile
{
/** Whether loading also opens every row's audio file and checks it as the writer will. */
enum class SourceCheck
{
    skip,
    everyRow
};

/** Replaces the project with the file's content and runs the layout pass. Returns false
        with a message naming what is wrong when the file can't be read or is malformed, or
        (with SourceCheck::everyRow) naming the first row whose source does not hold what the
        row asks for; the project is then left reset. */
bool load (const juce::File& file, CDItem& project, juce::String& error, SourceCheck sources = SourceCheck::skip);

/** The project in the file's format; withStart adds each row's `start`. */
juce::var toJSON (const CDItem& project, bool withStart);
} // namespace projectFile

} // namespace vantrell
