#pragma once

#include "core/UserInteraction.h"
#include "ddp/ControlFileCipher.h"
#include "project/CDItem.h"

namespace vantrell
{

/**
    Writes the project as a DDP 2.00 fileset: the audio image (and, for an Enhanced CD, the data
    image), the PQ descriptor, CD-Text, the map, the identifier and the MD5 checksum list.

    writeDDP is called on the message thread; the job itself runs on a worker thread behind the
    "Please wait..." progress window, during which nothing else may touch the project. Every
    file is streamed through a 32 KiB buffer, so memory use does not grow with the disc.
*/
class DDPWriter final
{
public:
    DDPWriter (CDItem& project, UserInteraction& ui);

    /** Writes the fileset into folder, which should be empty (every file is appended to).
        DDPID, DDPMS and PQDESCR are enciphered with cipher; a null cipher writes them plain, as
        other tools expect. Shows "Error" with the job's error text, or "Ready" with
        "User abort." after a cancel; returns true only when the fileset was written. */
    bool writeDDP (const juce::File& folder, bool withCDText, const ControlFileCipher* cipher);

    /** The error text of the last job: "Process interrupted." after a cancel. */
    const juce::String& getLastError() const noexcept;

private:
    class Job;

    CDItem& project;
    UserInteraction& ui;

    // The job's parameters and result; the job reads and sets them on its worker thread.
    juce::File ddpFolder;
    bool withCDText = false;
    const ControlFileCipher* ddpCipher = nullptr;
    bool jobSucceeded = false;
    juce::String jobError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DDPWriter)
};

} // namespace vantrell
