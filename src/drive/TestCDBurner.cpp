/*
 * Prepares and writes a test CD. prepare makes a private folder, clears old _temp files, renders
 * the audio program into _tempaudio.wav, finds where its samples start, checks session-at-once
 * support and builds the session layout. burn then writes the audio session, adding CD-Text when
 * the drive can write it. When the project has data rows, burn builds an ISO image from the first
 * index-1 data row, relocated to the drive's next writable address, and writes it as a second
 * session that closes the disc. The prepared state is kept, so later burns go straight to writing,
 * and WriteObserver relays drive progress to the view and the view's stop request back to the
 * drive.
 */
#include "drive/TestCDBurner.h"

#include "core/PrivateTempFolder.h"
#include "ddp/AudioProgramRenderer.h"
#include "project/CDTextPacks.h"
#include "ddp/ISOfile.h"
#include "ddp/UploadPackage.h"
#include "import/Dither.h"

namespace vantrell
{

namespace
{
constexpr int outputBufferBytes = 32768;
// Drive speeds in kB/s are divided by these to show an "x" factor, e.g. 7056 kB/s on a CD shows
// "40.0 x".
constexpr double cdSpeedUnit = 176.4, dvdSpeedUnit = 1385.0;

/** Where the samples of a RIFF WAVE file start; -1 when it has no data chunk. */
juce::int64 findWaveData (const juce::File& file)
{
    // Walks the RIFF chunks after the 12-byte header; each chunk is a 4-byte id and a 4-byte
    // little-endian size, and is padded to an even length.
    juce::FileInputStream in (file);

    if (! in.openedOk() || in.readInt() != (int) juce::ByteOrder::littleEndianInt ("RIFF"))
        return -1;

    // Skips the RIFF size field.
    in.readInt();

    if (in.readInt() != (int) juce::ByteOrder::littleEndianInt ("WAVE"))
        return -1;

    while (! in.isExhausted())
    {
        const auto id = in.readInt();
        // The size is read as unsigned, so a chunk over 2 GB does not turn into a negative skip.
        const auto size = (juce::int64) (juce::uint32) in.readInt();

        if (id == (int) juce::ByteOrder::littleEndianInt ("data"))
            return in.getPosition();

        // Skips the payload plus its pad byte, e.g. a size of 5 moves on 6 bytes.
        in.setPosition (in.getPosition() + size + (size & 1));
    }

    return -1;
}

/** The project's CD-Text as the packs of one block, or none. */
std::vector<uint8_t> cdTextPacks (const CDItem& project)
{
    std::vector<uint8_t> bytes;

    if (! UploadPackage::hasCDText (project))
        return bytes;

    // The packs of the single block are concatenated in order into one byte run.
    for (auto& pack : buildCDTextBlock (project).packs)
        bytes.insert (bytes.end(), pack.begin(), pack.end());

    return bytes;
}
} // namespace

/** Turns the drive's progress into the dialog's bars, speed and time fields. */
class TestCDBurner::WriteObserver final : public DriveJobObserver
{
public:
    WriteObserver (DriveJobView& viewToUse, double speedUnitToUse)
        : view (viewToUse), speedUnit (speedUnitToUse), start (juce::Time::getCurrentTime())
    {
    }

    bool shouldContinue() override { return ! view.shouldStop(); }

    void driveProgress (double done, double total, double bufferFill, int currentSpeedKBps) override
    {
        // A total of 0 shows 0 rather than dividing by zero.
        const auto progress = total > 0 ? done / total : 0.0;
        view.showProgress (progress);
        // A negative fill is clamped to 0 before it reaches the bar.
        view.showBuffer (juce::jmax (0.0, bufferFill));
        view.showSpeed (juce::String (currentSpeedKBps / speedUnit, 1) + " x");
        showJobTimes (view, start, progress);
    }

private:
    DriveJobView& view;
    const double speedUnit;
    const juce::Time start;
};

TestCDBurner::TestCDBurner (CDItem& projectToBurn, UserInteraction& uiToUse) : project (projectToBurn), ui (uiToUse) {}

TestCDBurner::~TestCDBurner()
{
    // Only this burner's own folder: nothing of another run or another program is touched.
    if (temporaryFolder.isDirectory())
        temporaryFolder.deleteRecursively();
}

bool TestCDBurner::burn (DiscDrive& drive, int writeSpeed, DriveJobView& view)
{
    view.showProgress (0.0);
    view.showBuffer (0.0);

    // A failed or stopped prepare leaves prepared false, so the next burn prepares again.
    if (! prepared && ! prepare (drive, view))
        return false;

    AudioSessionWrite session;
    session.layout = layout;
    session.audioFile = audioFile;
    session.audioDataOffset = audioDataOffset;
    // With data rows, the audio session leaves the disc open so the data session can follow;
    // otherwise it closes the disc.
    session.closing = project.dataRows.empty() ? DiscClosing::closeDisc : DiscClosing::leaveOpen;
    // 0 or a negative value means the drive's fastest speed.
    session.speedKBps = writeSpeed > 0 ? writeSpeed : drive.getMaxWriteSpeed();

    if (drive.canWriteCDText())
        session.cdTextPacks = cdTextPacks (project);

    const auto medium = drive.getMediumState();
    // The speed divisor follows the medium: the DVD unit only when the drive reports a DVD.
    WriteObserver observer (view, medium.isDVD ? dvdSpeedUnit : cdSpeedUnit);
    view.showStatus ("Writing...");

    if (! drive.writeAudioSession (session, observer))
    {
        showDriveError (drive);
        return false;
    }

    // A stop request that came during the write is reported as an abort even when the write
    // returned true, and no data session follows.
    if (view.shouldStop())
    {
        showError (ui, "User abort.");
        return false;
    }

    if (! project.dataRows.empty() && ! writeDataSession (drive, view))
        return false;

    // The tray opens so the finished disc can be taken out.
    drive.moveTray (TrayMove::open);
    showInfo (ui, "Test CD is ready!",
              "Before proceeding to Step 3, Upload, please listen through the entire test CD carefully.");
    return true;
}

void TestCDBurner::showDriveError (DiscDrive& drive)
{
    const auto text = drive.getLastError();
    showError (ui, text.isNotEmpty() ? text : juce::String ("Writing the disc failed."));
}

bool TestCDBurner::deleteTemporaryFiles (DriveJobView& view)
{
    // Only files named _temp* directly inside the folder, not in subfolders.
    const auto files = temporaryFolder.findChildFiles (juce::File::findFiles, false, "_temp*");

    if (files.isEmpty())
        return true;

    view.showStatus ("Deleting temporary files");

    // Stops at the first file that cannot be deleted and leaves the remaining ones in place.
    for (auto& file : files)
        if (! file.deleteFile())
            return false;

    return true;
}

bool TestCDBurner::prepare (DiscDrive& drive, DriveJobView& view)
{
    // The folder is created once per burner and reused by every later prepare.
    if (! temporaryFolder.isDirectory())
    {
        juce::String error;
        const auto parent = privateTempFolder (error);

        if (parent != juce::File())
            temporaryFolder = createFreshPrivateFolder (parent, "burn", error);

        if (! temporaryFolder.isDirectory())
        {
            showError (ui, "Error creating temporary file(s).");
            return false;
        }
    }

    // The data image is matched by _temp* and deleted below, so it is forgotten here and rebuilt
    // by prepareDataImage.
    dataImage = juce::File();

    if (! deleteTemporaryFiles (view))
    {
        showError (ui, "Error deleting old temporary file(s).");
        return false;
    }

    view.showStatus ("Writing temporary files");
    audioFile = temporaryFolder.getChildFile ("_tempaudio.wav");
    const auto rendered = renderAudio (view);
    view.showProgress (-1.0);

    // The stop request is checked before the WAV is inspected, so a stopped render is reported as
    // an abort rather than as an error.
    if (view.shouldStop())
    {
        ui.showMessage ({ MessageIcon::info, "Ready!", "User abort.", { "OK" } });
        deleteTemporaryFiles (view);
        return false;
    }

    // The byte offset of the sample data, or -1 when the file has no data chunk.
    audioDataOffset = findWaveData (audioFile);

    if (! rendered || audioDataOffset < 0)
    {
        showError (ui, "Error creating temporary file(s).");
        deleteTemporaryFiles (view);
        return false;
    }

    // The audio session is written session-at-once, so a drive without that mode cannot be used.
    if (! drive.supportsWriteMode (WriteMode::sessionAtOnce))
    {
        showError (ui, "SAO recording mode not supported by drive.");
        deleteTemporaryFiles (view);
        return false;
    }

    // prepared is set only after every check has passed; any earlier return leaves it false.
    layout = makeLayout();
    prepared = true;
    return true;
}

bool TestCDBurner::renderAudio (DriveJobView& view)
{
    struct Listener final : public AudioProgramRenderer::Listener
    {
        explicit Listener (DriveJobView& v) : view (v) {}
        bool shouldStop() const override { return view.shouldStop(); }
        void sampleFramesWritten (int) override {}
        DriveJobView& view;
    };

    auto stream = std::make_unique<juce::FileOutputStream> (audioFile, outputBufferBytes);

    // Truncating keeps a longer file from an earlier run from leaving stale bytes at the end.
    if (stream->failedToOpen() || ! stream->truncate().wasOk())
        return false;

    auto* streamPtr = stream.get();
    // CD audio format: the CD sample rate, 2 channels, 16 bits.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (streamPtr, cd::sampleRate, 2, 16, {}, 0));

    // On failure the unique_ptr still owns the stream and deletes it on return.
    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns it now
    resetDither();

    Listener listener (view);
    AudioProgramRenderer renderer (project, AudioProgramRenderer::RowZero::skipped, listener);
    // The last row's track number is taken as the track count, e.g. rows ending at track 12 render
    // tracks 1 to 12; with no rows it is 0 and ok starts false.
    const auto lastTrack = project.rows.empty() ? 0 : project.rows.back()->track;
    auto previousCarry = 0;
    auto ok = lastTrack > 0;

    // The loop ends at the first failed track or stop request; a stop leaves ok true, and prepare
    // catches it by checking shouldStop.
    for (int t = 1; t <= lastTrack && ok && ! view.shouldStop(); ++t)
    {
        // Progress before each track, e.g. with 12 tracks, track 4 shows 0.25.
        view.showProgress ((t - 1) / (double) lastTrack);
        ok = renderer.writeTrack (*writer, t, previousCarry);
    }

    // The header's sizes are written when the writer goes; a full disk shows up only then.
    writer.reset();
    return ok && audioFile.getSize() > 0;
}

// Frame counts are CD frames of 1/75 s; disc times include the 150-frame (2 s) lead-in, so 150 is
// subtracted to get sector addresses.
DiscSessionLayout TestCDBurner::makeLayout() const
{
    DiscSessionLayout disc;
    disc.mcn = project.mcn;
    DiscTrackLayout* track = nullptr;
    int frames = 0, previousTrack = -1;

    auto finishTrack = [&] {
        // end is inclusive: the last frame of the track.
        if (track != nullptr)
            track->end = track->start + frames - 1;
    };

    for (size_t i = 0; i < project.rows.size(); ++i)
    {
        const auto& row = *project.rows[i];

        if (row.track != previousTrack)
        {
            finishTrack();
            track = &disc.tracks.emplace_back();
            // Track 1 starts at sector 0 and so covers its pregap; any other track starts at its
            // first row's time minus 150, e.g. 03:02:00 (13650 frames) gives 13500.
            track->start = row.track == 1 ? 0 : row.start.getTotalFrames() - 150;
            // index1 defaults to the track start until a row with index 1 moves it.
            track->index1 = track->start;
            // Track 1 takes its ISRC from the project's firstRow rather than from the row itself.
            track->isrc = row.track == 1 ? project.firstRow->isrc : row.isrc;
            frames = 0;
            previousTrack = row.track;
        }

        if (row.index == 1)
            track->index1 = row.start.getTotalFrames() - 150;

        frames += row.length.getTotalFrames() + row.indexOffset;

        // A partial last frame is rounded up by one whole frame.
        if (i == project.rows.size() - 1 && project.hasPartialLastFrame())
            ++frames;

        if (row.index > 1)
            track->furtherIndexes.push_back (row.start.getTotalFrames() - 150 - track->index1);
    }

    finishTrack();
    return disc;
}

bool TestCDBurner::prepareDataImage (DiscDrive& drive, DriveJobView& view)
{
    // Only the first data row with index 1 is used; the function returns after it.
    for (auto& rowPtr : project.dataRows)
    {
        const auto& row = *rowPtr;

        if (row.index != 1)
            continue;

        const auto target =
            temporaryFolder.getChildFile ("_tempiso" + juce::String (row.track).paddedLeft ('0', 2) + "_data.iso");
        view.showStatus ("Writing " + target.getFileName() + "...");
        view.showProgress (-1.0);
        target.deleteFile();

        ISOfile source (row.getSourceFile());
        const auto mastered = source.masteredStart();
        // The next writable sector times the data sector size gives the byte address where the
        // session will start; a negative address fails below.
        const auto wanted = (juce::int64) drive.getNextWritableAddress() * cd::dataSectorBytes;

        // A volume whose sector numbers can't be moved to where the session starts would point
        // elsewhere on the disc.
        if (wanted < 0 || mastered < 0
            || ! source.copyVolumeTo (target, (juce::int64) row.fileOffset.getTotalFrames() * cd::dataSectorBytes)
            || (mastered != wanted && ! ISOfile (target).relocate (mastered - wanted)))
        {
            // A partly written image is removed before the error is shown.
            target.deleteFile();
            showError (ui, "Error creating temporary file(s).");
            return false;
        }

        // Kept so that a later burn of the same preparation reuses the image.
        dataImage = target;
        return true;
    }

    showError (ui, "Image file for data session not found.");
    return false;
}

bool TestCDBurner::writeDataSession (DiscDrive& drive, DriveJobView& view)
{
    // The image is built only when no earlier burn made one since the last prepare.
    if (dataImage == juce::File() && ! prepareDataImage (drive, view))
        return false;

    // The data session is written track-at-once.
    if (! drive.supportsWriteMode (WriteMode::trackAtOnce))
    {
        showError (ui, "TAO recording mode not supported by drive.");
        return false;
    }

    // Checked even for a reused image, whose file may be gone by now.
    if (! dataImage.existsAsFile())
    {
        showError (ui, "Image file for data session not found.");
        return false;
    }

    WriteObserver observer (view, cdSpeedUnit);
    view.showStatus ("Writing...");

    if (! drive.writeDataSession (dataImage, DiscClosing::closeDisc, observer))
    {
        showDriveError (drive);
        return false;
    }

    return true;
}

} // namespace vantrell
