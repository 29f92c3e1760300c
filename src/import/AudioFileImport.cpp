/*
 * Checks audio files and turns each accepted one into an optional pause row and an audio row,
 * reading only its header for format, channels, sample type and length. importFiles snapshots both
 * row lists and both markers, then runs addAudioFile for each file with a shared insert row and a
 * shared list of refused rates. It then either restores the snapshot when no row was added or
 * records the change as one undo transaction. loadFiles only gets the files from a chooser and
 * picks the insert row.
 */
#include "import/AudioFileImport.h"

#include "core/RegularFile.h"
#include "import/SourceAudio.h"
#include "project/RowListCopy.h"
#include "project/UndoActions.h"

#include <algorithm>

namespace vantrell
{

namespace
{
bool hasAudioExtension (const juce::String& fileName)
{
    return AcceptedFormat::forFileName (fileName).format != nullptr;
}

void showOpenError (UserInteraction& ui, const juce::File& file)
{
    showError (ui, "Error opening file: " + file.getFileName() + ".");
}

// showError joins these two around refusedRates, in which each name starts on a new line.
constexpr auto sampleRateSummaryStart = "The Vantrell App has detected that the sample rate for the file(s):\r\n";
constexpr auto sampleRateSummaryEnd =
    "\r\n\r\nis not compatible with this software. WAV, AIFF, or FLAC files must be at a sample rate of 44.1K. "
    "If you wish to use a different sample rate, go back to the Brindelhub, and on the \"Upload Method\" page, "
    "select Tarvex.";
} // namespace

int addAudioFile (CDItem& project, UserInteraction& ui, const juce::File& file, int& insertRow,
                  juce::String& refusedRates, const ImportOptions& options)
{
    // Past the last row means appending; without audio rows there is no row to number from.
    insertRow = juce::jmin (insertRow, project.rowCount());
    // Example: with rows 0 to 4 and insertRow 9, insertRow becomes 5 and the file takes row 4's
    // track plus one. Inserting before an existing row takes that row's track number.
    auto track = 1;

    if (insertRow < project.rowCount())
        track = project.getRow (insertRow)->track;
    else if (insertRow > 1)
        track = project.getRow (insertRow - 1)->track + 1;

    auto accepted = AcceptedFormat::forFileName (file.getFileName());

    // Any other extension would become a silent track of length 0 referring to a file no
    // reader of the product can play: refuse it like a file that cannot be opened.
    if (accepted.format == nullptr)
    {
        showOpenError (ui, file);
        return 0;
    }

    std::unique_ptr<juce::AudioFormatReader> reader;

    // The reader is handed the stream and, with true, deletes it itself when it cannot open it.
    if (auto stream = file.createInputStream())
        reader.reset (accepted.format->createReaderFor (stream.release(), true));

    if (reader == nullptr)
    {
        showOpenError (ui, file);
        return 0;
    }

    // A wrong rate is collected rather than shown, so that many such files give a single message.
    if (reader->sampleRate != cd::sampleRate)
    {
        refusedRates << "\r\n" << file.getFileName();
        return 0;
    }

    const auto invalid = "File " + file.getFileName() + " is not a valid " + accepted.kind + " file, ";

    if (reader->numChannels != 1 && reader->numChannels != 2)
    {
        showError (ui, invalid + "invalid number of channels.");
        return 0;
    }

    if (reader->usesFloatingPointData)
    {
        showError (ui, invalid + "invalid data type.");
        return 0;
    }

    const auto sampleFrames = reader->lengthInSamples;
    // Only the length is needed from here on; releasing the reader closes the file before the
    // project is changed.
    reader.reset();

    const auto pause = options.defaultPause;
    const auto indexOffset = pause == 0 ? 0 : options.indexOffset;

    // Track 1 gets no pause row here, as its pause is row 0; the cue writer likewise gives track
    // 1's index 0 through row 0 alone.
    if (pause > 0 && track != 1)
    {
        IndexItem pauseRow;
        pauseRow.track = track;
        pauseRow.index = 0;
        pauseRow.length = CDDuration (pause);
        project.insertRow (insertRow++, makeRow (pauseRow));
    }

    const auto* previous = project.getPreviousRow (insertRow);
    // The previous row's leftover samples below one CD frame are added in. Example: 1000 sample
    // frames plus a carry of 200 give 1200, that is 2 frames of 588 with 24 samples carried on.
    const auto withCarry = (juce::int64) sampleFrames + (previous != nullptr ? previous->carrySamples : 0);

    IndexItem audioRow;
    audioRow.track = track;
    audioRow.index = 1;
    audioRow.indexOffset = indexOffset;
    audioRow.length = CDDuration ((int) (withCarry / cd::samplesPerFrame));
    audioRow.carrySamples = (int) (withCarry % cd::samplesPerFrame);
    audioRow.folder = file.getParentDirectory().getFullPathName();
    audioRow.fileName = file.getFileName();
    project.insertRow (insertRow++, makeRow (audioRow));

    return track;
}

int insertionRowForSelection (const CDItem& project, int selectedRow)
{
    const auto count = project.rowCount();
    // Reads the last row unconditionally, so the project must hold at least one row.
    const auto lastTrack = project.getRow (count - 1)->track;

    // A data row selected while there are no audio rows has no track to insert after.
    const auto* selected = project.getRow (selectedRow);

    // A negative, out-of-range or last-track selection appends at the end.
    if (selectedRow < 0 || selected == nullptr || selected->track == lastTrack)
        return count;

    const auto track = project.getRow (juce::jmin (selectedRow, count - 2))->track;

    // Scanning down from the end, the first row whose preceding row belongs to the selected track
    // lies just past that track. Example: tracks 1,1,2,2,3 on rows 0 to 4 with row 1 selected.
    // Rows 4 and 3 follow track 2 and row 2 follows track 1, so 2 is returned.
    for (int row = count - 1; row >= 2; --row)
        if (project.getPreviousRow (row)->track == track)
            return row;

    return count;
}

bool importFiles (ProjectSession& session, juce::Array<juce::File> files, int insertRow, const ImportOptions& options)
{
    auto& project = session.project;
    auto& ui = session.ui;
    // Both row lists are counted, so the import counts as a change if either one grew.
    const auto countBefore = project.rows.size() + project.dataRows.size();

    // Names compare without regard to case, and stable_sort keeps the given order among equal
    // names.
    if (options.fileOrder == ImportOptions::FileOrder::byName)
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
            return a.getFileName().toLowerCase() < b.getFileName().toLowerCase();
        });

    // Nothing goes before row 0, and past the last row means appending: the added rows then lie
    // exactly from here to where addAudioFile leaves insertRow, in the files' order.
    insertRow = juce::jlimit (1, project.rowCount(), insertRow);

    // The snapshots serve both the restore when nothing was added and the old side of the undo
    // actions.
    auto rowsBefore = copyRowsOnWrite (project.rows);
    auto dataRowsBefore = copyRowsOnWrite (project.dataRows);
    const auto audioLeadOutBefore = *project.audioLeadOutMarker;
    const auto dataLeadInBefore = *project.dataLeadInMarker;

    const auto firstAdded = insertRow;
    juce::String refusedRates;

    for (auto& file : files)
    {
        // Each file is tried on its own: a refusal shows its message and the loop goes on with the
        // next file.
        if (regularFile::exists (file))
            addAudioFile (project, ui, file, insertRow, refusedRates, options);
        else if (file.isDirectory())
            showError (ui, file.getFullPathName() + " is a folder, not an audio file.");
        else if (file.exists())
            showError (ui, file.getFullPathName() + " is not a regular file.");
        else
            showError (ui, "File not found: " + file.getFileName() + ".");
    }

    if (refusedRates.isNotEmpty())
        showError (ui, sampleRateSummaryStart + refusedRates + sampleRateSummaryEnd);

    session.view.loadTimeline();

    // Comparing totals is enough because a refused file inserts no row at all, not even its pause.
    if (project.rows.size() + project.dataRows.size() == countBefore)
    {
        project.rows = std::move (rowsBefore);
        project.dataRows = std::move (dataRowsBefore);
        *project.audioLeadOutMarker = audioLeadOutBefore;
        *project.dataLeadInMarker = dataLeadInBefore;
        return false;
    }

    // Answer 0 is the first button, Yes; any other answer counts as No.
    const auto useNames = ui.showMessage ({ MessageIcon::question,
                                            "CD-Text",
                                            "Would you like to use the file names as Song Titles (for CD-Text)?\r\n\r\n"
                                            "You can also add or edit CD-Text info after your files are imported.",
                                            { "Yes", "No" } })
                          == 0;

    if (useNames)
    {
        // The added rows lie from firstAdded up to insertRow. Only index 1 rows with an audio
        // extension get titles, so pause rows are skipped, and Intro.flac becomes Intro.
        for (auto row = juce::jmax (firstAdded, 1); row < insertRow; ++row)
        {
            auto& added = *project.getRow (row);

            if (added.index == 1 && hasAudioExtension (added.fileName))
                added.title = added.fileName.upToLastOccurrenceOf (".", false, false);
        }
    }

    auto& undo = session.undoManager;
    // The first action opens the transaction named Add file(s). The three joined to it make a
    // single undo step that restores both markers and both row lists.
    performProjectEdit (undo,
                        std::make_unique<IndexItemChangeAction> (project.audioLeadOutMarker, session.view,
                                                                 audioLeadOutBefore, *project.audioLeadOutMarker),
                        "Add file(s)", Transaction::startNew);
    performProjectEdit (undo,
                        std::make_unique<IndexItemChangeAction> (project.dataLeadInMarker, session.view,
                                                                 dataLeadInBefore, *project.dataLeadInMarker),
                        {}, Transaction::joinCurrent);
    performProjectEdit (
        undo,
        std::make_unique<IndexItemsChangeAction> (project.rows, std::move (rowsBefore), project.rows, session.view), {},
        Transaction::joinCurrent);
    performProjectEdit (undo,
                        std::make_unique<IndexItemsChangeAction> (project.dataRows, std::move (dataRowsBefore),
                                                                  project.dataRows, session.view),
                        {}, Transaction::joinCurrent);

    if (options.songOrderNote == ImportOptions::SongOrderNote::show)
        showInfo (ui, "Song Order",
                  "To change the song order, click on a track number and drag it to the desired position.");
    return true;
}

bool loadFiles (ProjectSession& session, int selectedRow, const ImportOptions& options)
{
    FileChooserRequest request;
    request.title = "Open one or more files...";
    request.patterns = "*.wav;*.aif;*.aiff;*.aifc;*.flac";
    request.multipleFiles = true;

    const auto files = session.ui.chooseFiles (request);

    // An empty list is how a cancelled chooser answers, and then nothing is imported.
    if (files.isEmpty())
        return false;

    return importFiles (session, files, insertionRowForSelection (session.project, selectedRow), options);
}

} // namespace vantrell
