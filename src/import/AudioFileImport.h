#pragma once

#include "import/ImportOptions.h"
#include "project/ProjectSession.h"

namespace vantrell
{

/**
    Turning audio files into rows of the project. Only 44.1 kHz integer PCM in WAV, AIFF or FLAC
    files with one or two channels is accepted; files are referenced by folder and name, never
    copied. Everything here runs on the message thread (it reads only the files' headers).

    Entry points, from the smallest:
    - addAudioFile: checks one file and inserts its rows; records nothing for undo.
    - importFiles: adds a list of files at a given row as one undo step "Add file(s)", with the
      messages, the sample-rate summary and the titles question. The command-line tool calls this
      with its own options and user interaction; the grid calls it for files dropped on it.
    - loadFiles: the "Load Files" button: asks for the files, then importFiles after the selected
      track.
*/

/** Checks the file and inserts a pause row (unless the file becomes track 1 or there are no
    pauses) and its audio row at insertRow, which is advanced past them. A file whose sample
    rate is not 44.1 kHz is only named in refusedRates ("\r\n" + name), to be reported once for
    all files; every other refusal is shown at once. Returns the track number the file was
    given, or 0 when it was refused. */
int addAudioFile (CDItem& project, UserInteraction& ui, const juce::File& file, int& insertRow,
                  juce::String& refusedRates, const ImportOptions& options);

/** The row at which files chosen while the given grid row is selected are inserted: after the
    last row of the selected track, or at the end when nothing (negative) or the last track is
    selected. */
int insertionRowForSelection (const CDItem& project, int selectedRow);

/** Adds the files, in the order options.fileOrder asks for, at insertRow, reports what was refused, offers the
    file names as CD-Text titles, records the whole change as the one undo step "Add file(s)"
    and shows the "Song Order" note. When nothing could be added the project is left exactly as
    it was and no undo step is recorded. Returns true when at least one row was added. */
bool importFiles (ProjectSession& session, juce::Array<juce::File> files, int insertRow, const ImportOptions& options);

/** Asks for one or more files ("Open one or more files...") and imports them after the selected
    track (negative: none selected). Cancelling the chooser changes nothing. Returns true when
    at least one row was added. */
bool loadFiles (ProjectSession& session, int selectedRow, const ImportOptions& options);

} // namespace vantrell
