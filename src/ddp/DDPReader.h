#pragma once

#include "core/UserInteraction.h"
#include "ddp/ControlFileCipher.h"
#include "project/CDItem.h"

namespace vantrell
{

/**
    Reads a DDP 1.00, 1.01 or 2.00 fileset back into a project: the rows from the PQ descriptor
    (pointing into the image files), the gaps of an Enhanced CD's data session, the MCN and the
    CD-Text. It checks the structure (identifier, the files the map names, stream sizes, lead-in
    and lead-out entries, track numbers against image files), not the checksums.

    DDPID, DDPMS and PQDESCR are deciphered with the cipher that wrote them; each one that is
    already plain text (as other tools and the command-line tool write them) is read as it is.
    Called on the message thread; errors and warnings are shown through the UserInteraction.
*/
class DDPReader final
{
public:
    DDPReader (CDItem& project, UserInteraction& ui);

    /** Reads the fileset in folder into the project, which should be empty (the rows found go
        before any existing ones). cipher may be null for plain filesets. Returns false after an
        error message; warnings do not make it fail. */
    bool readDDP (const ControlFileCipher* cipher, const juce::File& folder);

    /** The names of the files the last successful read took the fileset from, as they are
        in the folder: identifier, map, images, PQ descriptor and CD-Text. */
    const juce::StringArray& getFilesetFiles() const noexcept { return filesetFiles; }

    const ControlFileCipher* ddpCipher = nullptr;

private:
    class Run;

    CDItem& project;
    UserInteraction& ui;
    juce::StringArray filesetFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DDPReader)
};

} // namespace vantrell
