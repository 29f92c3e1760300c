/*
 * Writes a DDP 2.00 fileset from a CDItem in a background job. The audio image is rendered track
 * by track, an optional data image is assembled from ISO sources, and then PQDESCR, CD-Text,
 * DDPMS, DDPID and the MD5 checksum list are written. writeDDP stores the folder, CD-Text flag and
 * cipher on the owner, runs a Job through UserInteraction::runJob and afterwards reports
 * jobSucceeded and jobError. The renderer's Listener callbacks drive both the progress bar and the
 * image hasher. A failure sets failed and keeps the first message, and every later stage checks it
 * along with the stop request.
 */
#include "ddp/DDPWriter.h"

#include "ddp/AudioProgramRenderer.h"
#include "ddp/CDTextFile.h"
#include "ddp/ChecksumList.h"
#include "ddp/DDPRecords.h"
#include "ddp/GrowingFileHasher.h"
#include "ddp/ISOfile.h"
#include "ddp/PQDescriptor.h"
#include "import/Dither.h"
#include "import/RawAudioFormat.h"
#include "import/SourceAudio.h"

namespace vantrell
{

namespace
{
// Buffer size used for every output stream of the job.
constexpr int outputBufferBytes = 32768;
} // namespace

/** One run of the writing job; lives on the worker thread for the job's duration. */
class DDPWriter::Job final : private AudioProgramRenderer::Listener
{
public:
    // hasData is fixed when the Job is built and decides both the image names and the progress
    // shares.
    Job (DDPWriter& ownerToUse, JobProgress& progressToUse)
        : owner (ownerToUse), project (ownerToUse.project), progress (progressToUse), folder (ownerToUse.ddpFolder),
          hasData (! project.dataRows.empty())
    {
    }

    void run()
    {
        if (project.rows.empty())
        {
            // Nothing to write; a failure must still say why.
            owner.jobError = "Empty project.";
            return;
        }

        // Every source is checked before the first byte is written: a file that is not what
        // its row expects must not end up in a master as noise, at the wrong pitch or as silence.
        if (const auto problem = SourceAudio::checkProjectSources (project); problem.row >= 0)
        {
            owner.jobError = problem.text;
            return;
        }

        resetDither();

        // With a data session the audio goes to IMAGE01.DAT and the data to IMAGE02.DAT; otherwise
        // the audio goes to IMAGE.DAT alone.
        const auto imageName = juce::String (hasData ? ddp::names::audioImage : ddp::names::singleImage);
        const auto image = folder.getChildFile (imageName);

        // The image is hashed as it is written, on a thread of its own: the checksum list needs
        // the MD5 of the stored bytes, and reading them back afterwards would double the time.
        GrowingFileHasher imageHash (image);
        // The pointer is set only while audio is written, so sampleFramesWritten signals the
        // hasher only for this file.
        imageHasher = &imageHash;
        writeAudioImage (image);
        imageHasher = nullptr;
        // Integer division, so a trailing partial sector is not counted.
        const auto audioSectors = image.getSize() / cd::bytesPerFrame;

        const auto dataImage = folder.getChildFile (ddp::names::dataImage);
        juce::int64 dataSectors = 0, dataStart = 0;

        // After a cancel the fileset is abandoned, so the data image would only cost time.
        if (hasData && ! failed && ! progress.shouldStop())
        {
            progress.setStatus ("Writing " + juce::String (ddp::names::dataImage) + "...");
            // The data image counts as one more track, so with 9 audio tracks the bar stands at
            // 0.9.
            progress.setProgress (lastTrack / (double) (lastTrack + 1));
            // The frame address of the first data row becomes both the relocation target and the
            // map's start field.
            dataStart = project.dataRows.front()->start.getTotalFrames();
            writeDataImage (dataImage, dataStart);
            dataSectors = dataImage.getSize() / cd::dataSectorBytes;
        }

        progress.setProgress (-1.0);

        if (! failed && ! progress.shouldStop())
        {
            progress.setStatus ("Writing PQDESCR...");
            const auto pqText = ddp::buildPQDescriptor (project);
            // The MD5 is taken from the plain text, before enciphering.
            const auto pqMD5 = writeControlFile (ddp::names::pqDescriptor, pqText);

            const auto cdTextFile = folder.getChildFile (ddp::names::cdText);

            if (owner.withCDText)
            {
                progress.setStatus ("Writing CDTEXT.BIN...");

                // A file that could not be written is reported by the re-read of the fileset,
                // which fails to find or read it.
                juce::String ignoredError;
                writeCDTextFile (project, cdTextFile, ignoredError);
            }

            progress.setStatus ("Writing DDPMS...");
            std::string mapText;
            using Kind = ddp::MapEntry::Kind;

            if (owner.withCDText)
                mapText += ddp::mapEntry ({ Kind::cdText, cdTextFile.getSize(), 0, {} });

            mapText += ddp::mapEntry ({ Kind::pqDescriptor, (juce::int64) pqText.size(), 0, {} });
            // Entries go in the order CD-Text, PQ, audio, data; the reader treats the last image
            // of the map as the data image.
            mapText += ddp::mapEntry ({ Kind::audioImage, audioSectors, 0, imageName });

            if (hasData)
                mapText += ddp::mapEntry ({ Kind::dataImage, dataSectors, dataStart, ddp::names::dataImage });

            const auto mapMD5 = writeControlFile (ddp::names::map, mapText);

            progress.setStatus ("Writing DDPID...");
            const auto idMD5 = writeControlFile (ddp::names::identifier, ddp::identifierRecord (project.mcn, hasData));

            progress.setProgress (-1.0);
            progress.setStatus ("Calculating MD5 checksums...\r\n\r\n(this can take a while)");
            // The image digest is collected only after the control files are written.
            const auto imageMD5 = imageHash.finish();
            // The data image and CD-Text have no precomputed MD5, so they are hashed from disk,
            // and files that do not exist get no line.
            writeChecksumList ({ { folder.getChildFile (ddp::names::identifier), idMD5 },
                                 { folder.getChildFile (ddp::names::map), mapMD5 },
                                 { folder.getChildFile (ddp::names::pqDescriptor), pqMD5 },
                                 { image, imageMD5 },
                                 { dataImage, {} },
                                 { cdTextFile, {} } });

            // Success is set only when this block ran; the checks below can still undo it.
            owner.jobSucceeded = true;
        }

        // A stop request overrides even a completed write and reports the run as interrupted.
        if (progress.shouldStop())
        {
            owner.jobError = "Process interrupted.";
            owner.jobSucceeded = false;
        }
        else if (failed)
        {
            owner.jobSucceeded = false;
        }
    }

private:
    //==============================================================================
    void fail (const juce::String& error)
    {
        // Only the first error is kept, so a later failure cannot hide its cause.
        if (! failed)
            owner.jobError = error;

        failed = true;
    }

    void writeAudioImage (const juce::File& image)
    {
        AudioProgramRenderer renderer (project, AudioProgramRenderer::RowZero::rendered, *this);
        lastTrack = project.rows.back()->track;
        // Each audio track gets an equal share of the bar, and a data session adds one more share.
        // For example, 4 tracks plus data gives 0.2 per track.
        const auto denominator = (double) (hasData ? lastTrack + 1 : lastTrack);
        const auto numRows = project.rowCount();
        auto previousCarry = 0;

        for (int t = 1; t <= lastTrack && ! failed && ! progress.shouldStop(); ++t)
        {
            trackProgressBase = (t - 1) / denominator;
            trackProgressScale = 1.0 / denominator;
            trackFramesDone = 0;
            trackFramesTotal = 0;
            lastReported = 0;

            for (int i = 0; i < numRows; ++i)
                if (auto* row = project.getRow (i); row->track == t)
                    trackFramesTotal += row->length.getTotalFrames() + row->indexOffset;

            progress.setProgress (trackProgressBase);
            progress.setStatus ("Writing image...");

            // The stream is opened anew for each track. juce::FileOutputStream writes at the end
            // of an existing file, so the tracks follow one another.
            auto stream = std::make_unique<juce::FileOutputStream> (image, outputBufferBytes);

            if (stream->failedToOpen())
            {
                fail ("Error creating file.");
                return;
            }

            auto* streamPtr = stream.get();
            std::unique_ptr<juce::AudioFormatWriter> writer (
                RawAudioFormat().createWriterFor (streamPtr, cd::sampleRate, 2, 16, {}, 0));

            if (writer == nullptr)
            {
                fail ("Error creating file.");
                return;
            }

            // streamPtr stays valid until the writer is destroyed at the end of this iteration.
            stream.release(); // the writer owns it now

            if (! renderer.writeTrack (*writer, t, previousCarry))
                fail (renderer.getError());

            // Buffered bytes reach the disk only here; a full disk must not pass unnoticed.
            streamPtr->flush();

            // The stream status is checked after the flush, so a failed write shows up even when
            // it came from the buffer.
            if (streamPtr->getStatus().failed())
                fail ("Error writing data.");
        }
    }

    // Lets the renderer poll the job's stop request while it writes.
    bool shouldStop() const override { return progress.shouldStop(); }

    void sampleFramesWritten (int sampleFrames) override
    {
        if (imageHasher != nullptr)
            imageHasher->dataWritten();

        trackFramesDone += sampleFrames;

        if (trackFramesTotal <= 0)
            return;

        // A few updates per second are plenty for the bar.
        const auto fraction = (double) trackFramesDone / ((double) trackFramesTotal * cd::samplesPerFrame);

        // The bar moves only in steps of at least 1% of the track.
        if (fraction - lastReported >= 0.01)
        {
            lastReported = fraction;
            // The fraction is clamped so one track's share never spills into the next.
            progress.setProgress (trackProgressBase + trackProgressScale * juce::jmin (1.0, fraction));
        }
    }

    //==============================================================================
    void writeDataImage (const juce::File& dataImage, juce::int64 dataStart)
    {
        // Index 0 rows become zero-filled sectors, index 1 rows copy an ISO volume, and rows with
        // any other index write nothing.
        for (auto& rowPtr : project.dataRows)
        {
            const auto& row = *rowPtr;

            if (row.index == 0)
            {
                appendZeroSectors (dataImage, row.length.getTotalFrames());
            }
            else if (row.index == 1)
            {
                ISOfile source (row.getSourceFile());

                // fileOffset counts sectors, so it is converted to a byte position in the source.
                if (! source.copyVolumeTo (dataImage,
                                           (juce::int64) row.fileOffset.getTotalFrames() * cd::dataSectorBytes))
                {
                    fail ("Error opening file " + row.fileName + ".");
                    return;
                }

                // Without the address the volume was mastered for, its sector numbers can't be
                // moved; copying it unmoved would give a data session that points elsewhere.
                const auto mastered = source.masteredStart();
                // Both addresses are in bytes, so the difference passed to relocate is a byte
                // distance.
                const auto wanted = dataStart * cd::dataSectorBytes;

                if (mastered < 0)
                {
                    fail (row.fileName + " is not a valid ISO file.");
                    return;
                }

                // The image is relocated only when the volume was mastered for a different
                // address.
                if (mastered != wanted && ! ISOfile (dataImage).relocate (mastered - wanted))
                {
                    fail ("Error writing data.");
                    return;
                }
            }
        }
    }

    void appendZeroSectors (const juce::File& file, int numSectors)
    {
        // The file is opened for appending, so the zero sectors follow whatever was written
        // before.
        juce::FileOutputStream out (file, outputBufferBytes);

        if (out.failedToOpen())
        {
            fail ("Error creating file.");
            return;
        }

        // The buffer of one zeroed data sector is built once and shared by every call.
        static const std::vector<char> zeros ((size_t) cd::dataSectorBytes, 0);

        // The loop stops at the first failed write; the status check after the flush reports it.
        for (int i = 0; i < numSectors; ++i)
            if (! out.write (zeros.data(), zeros.size()))
                break;

        out.flush();

        if (out.getStatus().failed())
            fail ("Error writing data.");
    }

    //==============================================================================
    /** Writes one of DDPID, DDPMS and PQDESCR and returns the MD5 of its plain text. */
    juce::String writeControlFile (const char* name, std::string text)
    {
        // The digest is taken before enciphering, so the checksum list describes the plain text.
        const auto md5 = juce::MD5 (text.data(), text.size()).toHexString();

        // With a null cipher, the file is written as plain text.
        if (owner.ddpCipher != nullptr)
            owner.ddpCipher->encipher (text.data(), text.size());

        juce::FileOutputStream out (folder.getChildFile (name), outputBufferBytes);

        // Nothing is written when the file cannot be opened.
        if (out.openedOk())
            out.write (text.data(), text.size());

        return md5;
    }

    /** One line per file that exists, in the given order; an empty MD5 means: hash the file
        as stored now. */
    void writeChecksumList (const std::vector<std::pair<juce::File, juce::String>>& files)
    {
        juce::FileOutputStream out (folder.getChildFile (ddp::names::checksums), outputBufferBytes);

        if (! out.openedOk())
            return;

        // Each existing file gets one line, in the order given.
        for (auto& [file, md5] : files)
            if (file.existsAsFile())
                out << checksumList::line (md5.isNotEmpty() ? md5 : checksumList::md5OfFile (file), file.getFileName());
    }

    //==============================================================================
    DDPWriter& owner;
    CDItem& project;
    JobProgress& progress;
    const juce::File folder;
    const bool hasData;

    bool failed = false;
    GrowingFileHasher* imageHasher = nullptr;
    int lastTrack = 0;
    double trackProgressBase = 0, trackProgressScale = 0, lastReported = -1.0;
    juce::int64 trackFramesDone = 0, trackFramesTotal = 0;

    JUCE_DECLARE_NON_COPYABLE (Job)
};

//==============================================================================
DDPWriter::DDPWriter (CDItem& projectToWrite, UserInteraction& uiToUse) : project (projectToWrite), ui (uiToUse) {}

const juce::String& DDPWriter::getLastError() const noexcept { return jobError; }

bool DDPWriter::writeDDP (const juce::File& folder, bool writeCDText, const ControlFileCipher* cipher)
{
    // Every field is reset on each call, so a previous result is never reported again.
    ddpFolder = folder;
    withCDText = writeCDText;
    ddpCipher = cipher;
    jobSucceeded = false;
    jobError = {};

    // The lambda runs the Job inside runJob, and writeDDP uses the results it leaves on the owner.
    const auto finished = ui.runJob ({ "Please wait...", {}, true, 10000 }, [this] (JobProgress& progress) {
        progress.setProgress (-1.0);
        progress.setStatus ("Preparing to write...");
        Job (*this, progress).run();
    });

    // When runJob returns false, the write is reported as a user abort, not as an error.
    if (! finished)
    {
        ui.showMessage ({ MessageIcon::info, "Ready", "User abort.", { "OK" } });
        return false;
    }

    if (! jobSucceeded)
        ui.showMessage ({ MessageIcon::warning, "Error", jobError, { "OK" } });

    return jobSucceeded;
}

} // namespace vantrell
