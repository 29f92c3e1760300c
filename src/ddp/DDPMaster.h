#pragma once

#include "core/UserInteraction.h"
#include "project/CDItem.h"

namespace vantrell
{

/**
    A DDP fileset that another tool wrote, taken as the master of the project: read through
    the reader, its MD5 list checked, and compared with what the writer will make of it, so
    that a copy comes out byte for byte or the user hears beforehand where it will not.

    Called on the message thread (or the command-line tool's thread).
*/
class DDPMaster final
{
public:
    DDPMaster (CDItem& project, UserInteraction& ui);

    /** A master whose project already holds what open() read from openedFolder: the disc was
        read into a scratch project by another DDPMaster and has since taken this one's place. */
    DDPMaster (CDItem& project, UserInteraction& ui, const juce::File& openedFolder);

    /** Reads the plain fileset in folder into the (empty) project and checks every line of its
        MD5 list; row 0 then plays the image's first 150 frames, so that nothing of the image
        is replaced by silence. Returns false after an error message. */
    bool open (const juce::File& folder);

    /** One line for each thing the original holds that a fileset written from the project
        will not: other PQ entries, another MCN, CD-Text packs this writer does not make (such
        as another language block), image bytes outside the rows. Empty when the copy will be
        identical. Needs the laid-out project of open(). */
    juce::StringArray findDifferences() const;

    /** Tells the user of the differences, if any, and asks whether to write anyway; true when
        there are none or the answer is Yes. */
    bool confirmDifferences() const;

private:
    CDItem& project;
    UserInteraction& ui;
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DDPMaster)
};

} // namespace vantrell
