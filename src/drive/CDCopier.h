#pragma once

#include "core/UserInteraction.h"
#include "drive/DiscDrive.h"
#include "drive/DriveJobView.h"
#include "project/CDItem.h"

namespace vantrell
{

/**
    The copy job of the copy dialog: reads the disc's first session into the project, one row
    per index point with its pause, ISRC and the disc's MCN, copies the session's audio sample
    for sample into folder/"audio.wav" (to which every row refers at its own disc address) and
    takes over the disc's CD-Text.

    A failure, and a stop while the audio is read, leave the project reset: rows that refer to
    audio that was never copied would play and upload as something else.

    copy runs on the dialog's worker thread (or the command line's thread); nothing else may
    use the project meanwhile. Every message goes through the given interaction.
*/
class CDCopier final
{
public:
    static constexpr const char* audioFileName = "audio.wav";

    CDCopier (CDItem& project, const juce::File& folder, UserInteraction& ui);

    /** Copies the disc; readSpeed in kB/s, 0 for the drive's fastest. True only when the whole
        disc was copied without a stop request. */
    bool copy (DiscDrive& drive, int readSpeed, DriveJobView& view);

private:
    enum class Outcome
    {
        copied,
        stopped,
        failedKeepingProject,
        failed
    };

    Outcome copyDisc (DiscDrive& drive, int readSpeed, DriveJobView& view);
    bool makeRows (const DiscSessionLayout& layout);
    Outcome copyAudio (DiscDrive& drive, int endSector, bool audioSessionOnly, DriveJobView& view);
    void takeCDText (DiscDrive& drive, DriveJobView& view);
    void resetProject();

    CDItem& project;
    const juce::File folder;
    UserInteraction& ui;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDCopier)
};

} // namespace vantrell
