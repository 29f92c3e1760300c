#pragma once

#include "core/UserInteraction.h"
#include "drive/DiscDrive.h"
#include "drive/DriveJobView.h"
#include "project/CDItem.h"

namespace vantrell
{

/**
    The burn job of the test-CD dialog: renders the project's audio program once into a
    temporary WAV file, describes the disc (track starts, index points, pauses, ISRC, MCN,
    CD-Text) and writes it disc-at-once; for an Enhanced CD it then appends the data session at
    the drive's next writable address, its volume relocated there.

    The temporary files live in a folder of their own inside the private temporary folder and
    go with this object. A preparation that failed or was stopped is made again by the next
    burn; a prepared one is reused, so a second disc is written without rendering again.

    burn runs on the dialog's worker thread (or the command line's thread); the project must
    not change meanwhile. Every message goes through the given interaction.
*/
class TestCDBurner final
{
public:
    TestCDBurner (CDItem& project, UserInteraction& ui);
    ~TestCDBurner();

    /** Burns one disc; writeSpeed in kB/s, 0 for the drive's fastest. True when the disc was
        written, after the box "Test CD is ready!". */
    bool burn (DiscDrive& drive, int writeSpeed, DriveJobView& view);

    /** The temporary WAV of the audio program, once prepared. */
    juce::File getAudioFile() const { return audioFile; }

private:
    class WriteObserver;

    bool prepare (DiscDrive& drive, DriveJobView& view);
    bool renderAudio (DriveJobView& view);
    DiscSessionLayout makeLayout() const;
    bool writeDataSession (DiscDrive& drive, DriveJobView& view);
    bool prepareDataImage (DiscDrive& drive, DriveJobView& view);
    bool deleteTemporaryFiles (DriveJobView& view);
    void showDriveError (DiscDrive& drive);

    CDItem& project;
    UserInteraction& ui;
    juce::File temporaryFolder, audioFile, dataImage;
    juce::int64 audioDataOffset = 0;
    DiscSessionLayout layout;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestCDBurner)
};

} // namespace vantrell
