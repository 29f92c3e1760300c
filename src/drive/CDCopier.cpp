/*
 * Copies a disc's first session into the project and a WAV file. copy calls copyDisc, which checks
 * the session count, reads the layout, makes rows with makeRows, streams the audio with copyAudio
 * and, when the drive can, takes CD-Text with takeCDText. The Outcome tells copy what to do next.
 * failed and stopped reset the project. failedKeepingProject leaves it as it was after its
 * message. Only copied returns true. Status, progress and stop requests all go through the
 * DriveJobView.
 */
#include "drive/CDCopier.h"

#include "ddp/CDTextFile.h"

namespace vantrell
{

namespace
{
// Each pass of the read loop asks for at most this many sectors, and the sample buffers hold
// exactly that many.
constexpr int sectorsPerRead = 26;
constexpr int outputBufferBytes = 32768;
} // namespace

CDCopier::CDCopier (CDItem& projectToFill, const juce::File& folderToUse, UserInteraction& uiToUse)
    : project (projectToFill), folder (folderToUse), ui (uiToUse)
{
}

bool CDCopier::copy (DiscDrive& drive, int readSpeed, DriveJobView& view)
{
    const auto outcome = copyDisc (drive, readSpeed, view);

    // The drive's own error text is shown only for failed, after any message copyDisc already
    // gave; both failed and stopped reset the project.
    if (outcome == Outcome::failed || outcome == Outcome::stopped)
    {
        if (outcome == Outcome::failed)
            if (const auto error = drive.getLastError(); error.isNotEmpty())
                showError (ui, error);

        resetProject();
    }

    if (outcome == Outcome::stopped)
        ui.showMessage ({ MessageIcon::info, "Ready!", "User abort.", { "OK" } });

    return outcome == Outcome::copied;
}

CDCopier::Outcome CDCopier::copyDisc (DiscDrive& drive, int readSpeed, DriveJobView& view)
{
    view.showStatus ("Reading TOC...");
    // A readSpeed of 0 or less selects the drive's fastest.
    drive.setReadSpeed (readSpeed > 0 ? readSpeed : drive.getMaxReadSpeed());

    // Only one or two sessions are accepted. An unreadable count resets the project, while zero or
    // more than two leave it as it was.
    const auto sessions = drive.getSessionCount();

    if (sessions < 0)
    {
        showError (ui, "Could not read session info.");
        return Outcome::failed;
    }

    if (sessions == 0)
    {
        showError (ui, "No session found on the disc.");
        return Outcome::failedKeepingProject;
    }

    if (sessions > 2)
    {
        showError (ui, "Disc contains more than 2 sessions.");
        return Outcome::failedKeepingProject;
    }

    const auto layout = drive.readFirstSessionLayout();

    // The stop request is checked once the layout has been read, before any row is made.
    if (view.shouldStop())
        return Outcome::stopped;

    if (! layout.has_value())
    {
        showError (ui, "Could not read session layout.");
        return Outcome::failed;
    }

    if (layout->tracks.empty())
    {
        showError (ui, "No audio session.");
        return Outcome::failedKeepingProject;
    }

    // makeRows may already have pushed rows when it fails; the failed outcome makes copy reset the
    // project and drop them.
    if (! makeRows (*layout))
    {
        showError (ui, "Could not read track information.");
        return Outcome::failed;
    }

    // The audio always runs from sector 0 to the last track's end. For example, an end of 1999
    // gives 2000 sectors; sessions == 2 only changes the status text.
    if (const auto outcome = copyAudio (drive, layout->tracks.back().end + 1, sessions == 2, view);
        outcome != Outcome::copied)
        return outcome;

    if (drive.canReadCDText())
        takeCDText (drive, view);

    return Outcome::copied;
}

bool CDCopier::makeRows (const DiscSessionLayout& layout)
{
    const auto mcn = layout.mcn.trim();
    // An MCN made only of zeros is stored as none.
    project.mcn = mcn.containsOnly ("0") ? juce::String() : mcn;

    const auto folderPath = folder.getFullPathName();

    // audio.wav starts at sector 0, so every row's fileOffset is its own disc address in that one
    // file.
    auto addRow = [this, &folderPath] (int track, int index, int fileOffset, int length, const juce::String& isrc) {
        IndexItem row;
        row.track = track;
        row.index = index;
        row.folder = folderPath;
        row.fileName = audioFileName;
        row.fileOffset = CDDuration (fileOffset);
        row.length = CDDuration (length);
        row.isrc = isrc;
        project.rows.push_back (makeRow (row));
    };

    for (size_t k = 0; k < layout.tracks.size(); ++k)
    {
        auto track = layout.tracks[k];
        const auto number = (int) k + 1;

        // Track 1 is forced to start at sector 0, so whatever lies before its index 1 becomes its
        // index 0 row.
        if (k == 0)
            track.start = 0;

        // An index 1 at sector 1 is moved to 0, so no one-sector index 0 row is made.
        if (track.index1 == 1)
            track.index1 = 0;

        // A track must hold its index points in order and end after them.
        if (track.index1 < track.start || track.end < track.index1)
            return false;

        auto isrc = track.isrc.trim().toUpperCase();

        // An all-zero ISRC counts as none.
        if (isrc == "000000000000")
            isrc = {};

        // For example, start 100 and index1 250 give an index 0 row at 100 with length 150. The
        // ISRC goes to this row and is cleared so the index 1 row does not repeat it.
        if (track.start != track.index1)
        {
            addRow (number, 0, track.start, track.index1 - track.start, isrc);
            isrc = {};
        }

        auto rowStart = track.index1;
        auto index = 1;

        // Offsets are relative to index1, must rise strictly and stay within end. For example,
        // index1 1000, offsets {300, 700} and end 1999 give rows at 1000 (length 300), 1300 (400)
        // and 1700 (300).
        for (auto offset : track.furtherIndexes)
        {
            const auto next = track.index1 + offset;

            if (next <= rowStart || next > track.end)
                return false;

            addRow (number, index, rowStart, next - rowStart, index == 1 ? isrc : juce::String());
            ++index;
            rowStart = next;
        }

        addRow (number, index, rowStart, track.end + 1 - rowStart, index == 1 ? isrc : juce::String());
    }

    // Track 1's code lives on row 0.
    if (! project.rows.empty())
    {
        project.firstRow->isrc = project.rows.front()->isrc;
        project.rows.front()->isrc = {};
    }

    return true;
}

CDCopier::Outcome CDCopier::copyAudio (DiscDrive& drive, int endSector, bool audioSessionOnly, DriveJobView& view)
{
    const auto file = folder.getChildFile (audioFileName);
    // juce::FileOutputStream appends to an existing file, so an old audio.wav is removed first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file, outputBufferBytes);
    std::unique_ptr<juce::AudioFormatWriter> writer;

    // createWriterFor takes ownership of the stream only when it succeeds, so the unique_ptr keeps
    // it until a writer exists.
    if (! stream->failedToOpen())
        writer.reset (juce::WavAudioFormat().createWriterFor (stream.get(), cd::sampleRate, 2, 16, {}, 0));

    if (writer == nullptr)
    {
        showError (ui, "Error creating file.");
        return Outcome::failed;
    }

    stream.release(); // the writer owns it now
    view.showStatus (audioSessionOnly ? "Reading audio session..." : "Reading audio...");
    view.showProgress (0.0);
    const auto start = juce::Time::getCurrentTime();

    std::vector<int16_t> block ((size_t) sectorsPerRead * cd::samplesPerFrame * 2);
    juce::HeapBlock<int> left ((size_t) sectorsPerRead * cd::samplesPerFrame),
        right ((size_t) sectorsPerRead * cd::samplesPerFrame);

    // A stop request is checked before each read; returning destroys the writer and closes the
    // file.
    for (int next = 0; next < endSector;)
    {
        if (view.shouldStop())
            return Outcome::stopped;

        const auto count = juce::jmin (sectorsPerRead, endSector - next);

        if (! drive.readAudioSectors (next, count, block.data()))
        {
            showError (ui, "Reading CD audio failed.");
            return Outcome::failed;
        }

        const auto frames = count * cd::samplesPerFrame;

        for (int i = 0; i < frames; ++i)
        {
            // Samples are little-endian on the disc and are swapped to host order. Each is shifted
            // into the top 16 bits, the form JUCE's integer write takes, and the 16-bit writer
            // keeps that half.
            left[i] = (int) juce::ByteOrder::swapIfBigEndian ((uint16_t) block[(size_t) i * 2]) << 16;
            right[i] = (int) juce::ByteOrder::swapIfBigEndian ((uint16_t) block[(size_t) i * 2 + 1]) << 16;
        }

        const int* channels[] = { left.get(), right.get(), nullptr };

        if (! writer->write (channels, frames))
        {
            showError (ui, "Error creating file.");
            return Outcome::failed;
        }

        next += count;
        const auto progress = (double) next / endSector;
        view.showProgress (progress);
        showJobTimes (view, start, progress);
    }

    // The header's sizes are written when the writer goes; a full disk shows up only then.
    writer.reset();

    // The WAV header adds to the size, so a file smaller than the samples alone means data was
    // lost.
    if (file.getSize() < (juce::int64) endSector * cd::bytesPerFrame)
    {
        showError (ui, "Error creating file.");
        return Outcome::failed;
    }

    return Outcome::copied;
}

void CDCopier::takeCDText (DiscDrive& drive, DriveJobView& view)
{
    view.showStatus ("Reading CD Text...");
    // Missing CD-Text only warns; the copy still counts as done.
    const auto packs = drive.readCDText();

    if (! packs.has_value())
    {
        showWarning (ui, "No CD-Text on the disk or CD-Text unaware drive.");
        return;
    }

    // The packs are read into a copy of the track list, so that only the title and performer
    // of the disc and of each track are taken over. The pack reader puts "?" in place of any
    // character outside ISO 8859-1's printable ones and warns of it.
    CDItem text;
    text.reset();

    // The temporary list has one row per index 1 row, in the project's order, so each track's text
    // can be matched by position afterwards.
    for (auto& row : project.rows)
        if (row->index == 1)
            text.rows.push_back (makeRow ({ row->track, 1 }));

    // When the packs can't be read, the project's text stays untouched and the copy still
    // succeeds.
    if (! readCDTextPacks (text, *packs, ui))
        return;

    project.languageCode = text.languageCode;
    project.discPerformer = text.discPerformer;
    project.discTitle = text.discTitle;
    // Only language, disc title and disc performer are taken over; the other disc text and the
    // genre are cleared.
    project.discSongwriter = project.discComposer = project.discArranger = project.discMessage =
        project.discIdentification = {};
    project.genreCode = 0;

    auto textRow = text.rows.begin();

    for (auto& row : project.rows)
    {
        // Rows are matched by position among index 1 rows; once the text rows run out, the
        // remaining rows keep their text.
        if (row->index != 1 || textRow == text.rows.end())
            continue;

        row->performer = (*textRow)->performer;
        row->title = (*textRow)->title;
        row->songwriter = row->composer = row->arranger = row->message = {};
        ++textRow;
    }
}

void CDCopier::resetProject()
{
    project.reset();
    project.languageCode = 0;
}

} // namespace vantrell
