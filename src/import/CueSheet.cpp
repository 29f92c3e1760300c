/*
 * Reads a cue sheet into a project's rows and writes one for a disc image. The Reader splits each
 * line into words and checks each command against what came before, collecting disc texts, FILEs
 * and TRACKs with their INDEX points. The first error is shown with its line and ends the reading.
 * After the last line, finish checks what could still have come later, and buildRows turns every
 * index point into one row, with a pause row for a PREGAP. load clears the project before reading
 * and after a failure; write emits each row as an INDEX of one BINARY file.
 */
#include "import/CueSheet.h"

#include "import/RawAudioFormat.h"
#include "project/AudioSource.h"

namespace vantrell::cueSheet
{

namespace
{
// A FILE line as read: its length in sample frames, the line that named it (for later errors) and
// whether any INDEX lies in it.
struct CueFile
{
    juce::File file;
    juce::int64 sampleFrames = 0;
    int line = 0;
    bool used = false;
};

// An INDEX point: file is its position in the files list, and frame its start within that file in
// CD frames.
struct CueIndex
{
    int number = 0, line = 0;
    size_t file = 0;
    int frame = 0;
};

struct CueTrack
{
    int number = 0, line = 0;
    // pregap is in CD frames; 0 means none, since a PREGAP must be above 00:00:00.
    int pregap = 0;
    juce::String isrc, title, performer, songwriter;
    std::vector<CueIndex> indexes;
};

/** The words of a line: runs without blanks, or text in double quotes. */
bool splitWords (const juce::String& line, juce::StringArray& words)
{
    auto p = line.getCharPointer();

    for (;;)
    {
        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        if (p.isEmpty())
            return true;

        juce::String word;

        if (*p == '"')
        {
            ++p;

            while (! p.isEmpty() && *p != '"')
                word += p.getAndAdvance();

            // A missing closing quote fails the line, and so does a closing quote followed
            // directly by text, as in "a b"c.
            if (p.isEmpty())
                return false;

            ++p;

            if (! p.isEmpty() && ! juce::CharacterFunctions::isWhitespace (*p))
                return false;
        }
        else
        {
            while (! p.isEmpty() && ! juce::CharacterFunctions::isWhitespace (*p))
                word += p.getAndAdvance();
        }

        // A pair of quotes with nothing between them gives an empty word.
        words.add (word);
    }
}

/** "mm:ss:ff" with seconds below 60 and frames below 75; -1 otherwise. */
int parseTime (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, ":", {});

    if (parts.size() != 3)
        return -1;

    // An empty part, more than four digits or any other character fails the time; minutes have no
    // upper bound here.
    for (auto& part : parts)
        if (part.isEmpty() || part.length() > 4 || ! part.containsOnly ("0123456789"))
            return -1;

    const auto minutes = parts[0].getIntValue(), seconds = parts[1].getIntValue(), frames = parts[2].getIntValue();

    if (seconds >= 60 || frames >= cd::framesPerSecond)
        return -1;

    return CDDuration (minutes, seconds, frames).getTotalFrames();
}

juce::String timeText (int frames)
{
    // Example, with 75 frames a second: 4653 frames give 01:02:03, as 4653 / 75 is 62 seconds (1
    // minute, 2 seconds) and 3 frames remain.
    return juce::String (frames / cd::framesPerMinute).paddedLeft ('0', 2) + ":"
           + juce::String ((frames / cd::framesPerSecond) % 60).paddedLeft ('0', 2) + ":"
           + juce::String (frames % cd::framesPerSecond).paddedLeft ('0', 2);
}

bool isIsrcText (const juce::String& text)
{
    // Five capital letters or digits followed by seven digits; lower case is refused.
    return text.length() == 12 && text.substring (0, 5).containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
           && text.substring (5).containsOnly ("0123456789");
}

/** One reading of one cue sheet; every message of the reader comes from here. */
class Reader final
{
public:
    Reader (const juce::File& cueToRead, CDItem& projectToFill, UserInteraction& uiToUse)
        : cue (cueToRead), project (projectToFill), ui (uiToUse)
    {
    }

    bool read()
    {
        if (! cue.existsAsFile())
        {
            showError (ui, "The cue sheet " + cue.getFullPathName() + " does not exist.");
            return false;
        }

        juce::StringArray lines;
        lines.addLines (cue.loadFileAsString());

        // A file-level error names the last line; blank lines after it are no part of it.
        while (! lines.isEmpty() && lines[lines.size() - 1].trim().isEmpty())
            lines.remove (lines.size() - 1);

        for (lineNumber = 1; lineNumber <= lines.size(); ++lineNumber)
        {
            auto text = lines[lineNumber - 1];

            // Drops a leading mark before the first command, which would otherwise be read as part
            // of the command word.
            if (lineNumber == 1 && text.startsWith (juce::String::fromUTF8 ("\xef\xbb\xbf")))
                text = text.substring (1);

            juce::StringArray words;

            if (! splitWords (text, words))
                return fail ("a quoted text has no closing quote, or runs into the next word");

            // Blank lines give no words and are skipped.
            if (! words.isEmpty() && ! readCommand (words))
                return false;
        }

        // Errors from finish then name the last non-blank line.
        lineNumber = lines.size();
        return finish();
    }

private:
    bool fail (const juce::String& text)
    {
        showError (ui, "Line " + juce::String (lineNumber) + " of " + cue.getFileName() + ": " + text + ".");
        return false;
    }

    // Used for errors found later than the line they concern, such as a FILE that turns out to
    // hold no INDEX.
    bool failAt (int line, const juce::String& text)
    {
        lineNumber = line;
        return fail (text);
    }

    bool readCommand (const juce::StringArray& words)
    {
        // Commands compare without regard to case; values keep their case, except the FILE and
        // TRACK types.
        const auto command = words[0].toUpperCase();
        const auto count = words.size() - 1;

        // expectValues shows the error itself and returns false, so each caller only has to return
        // its result.
        auto expectValues = [this, &command, count] (int wanted) {
            return count == wanted ? true
                                   : fail (command + " takes " + juce::String (wanted)
                                           + (wanted == 1 ? " value" : " values") + ", not " + juce::String (count));
        };

        if (command == "REM")
            return true;

        if (command == "CATALOG")
        {
            if (! expectValues (1))
                return false;

            if (! tracks.empty())
                return fail ("CATALOG belongs before the first TRACK");

            if (words[1].length() != 13 || ! words[1].containsOnly ("0123456789"))
                return fail ("CATALOG needs the 13 digits of the MCN, not \"" + words[1] + "\"");

            project.mcn = words[1];
            return true;
        }

        if (command == "TITLE" || command == "PERFORMER" || command == "SONGWRITER")
        {
            if (! expectValues (1))
                return false;

            // Before the first TRACK these texts belong to the disc, after it to the latest track.
            auto& target = tracks.empty() ? (command == "TITLE"       ? project.discTitle
                                             : command == "PERFORMER" ? project.discPerformer
                                                                      : project.discSongwriter)
                                          : (command == "TITLE"       ? tracks.back().title
                                             : command == "PERFORMER" ? tracks.back().performer
                                                                      : tracks.back().songwriter);
            target = words[1];
            return true;
        }

        if (command == "FILE")
            return expectValues (2) && readFile (words[1], words[2].toUpperCase());

        if (command == "TRACK")
            return expectValues (2) && readTrack (words[1], words[2].toUpperCase());

        if (command == "INDEX")
            return expectValues (2) && readIndex (words[1], words[2]);

        if (command == "PREGAP")
        {
            if (! expectValues (1))
                return false;

            if (tracks.empty() || ! tracks.back().indexes.empty() || tracks.back().pregap > 0)
                return fail ("PREGAP belongs once after its TRACK and before the track's first INDEX");

            const auto frames = parseTime (words[1]);

            if (frames <= 0)
                return fail ("PREGAP needs a time mm:ss:ff greater than 00:00:00, not \"" + words[1] + "\"");

            tracks.back().pregap = frames;
            return true;
        }

        if (command == "ISRC")
        {
            if (! expectValues (1))
                return false;

            if (tracks.empty())
                return fail ("ISRC belongs to a TRACK");

            if (! isIsrcText (words[1]))
                return fail ("ISRC needs 12 characters CCXXXYYNNNNN, not \"" + words[1] + "\"");

            tracks.back().isrc = words[1];
            return true;
        }

        if (command == "POSTGAP")
            return fail ("POSTGAP can't be honoured: a track here ends where its audio ends. Put the silence "
                         "into the audio file, or give the next track a PREGAP");

        if (command == "FLAGS")
            return fail ("FLAGS can't be honoured: the master is written without copy-permitted, "
                         "pre-emphasis or four-channel flags");

        return fail ("unknown or unsupported command " + words[0]);
    }

    bool readFile (const juce::String& name, const juce::String& type)
    {
        if (type != "WAVE" && type != "AIFF" && type != "FLAC")
            return fail ("FILE type " + type + " can't be read; give WAVE, AIFF or FLAC files");

        // Each FILE must hold an INDEX before the next FILE starts; the error names the earlier
        // FILE's line.
        if (! files.empty() && ! files.back().used)
            return failAt (files.back().line, "no INDEX lies in this FILE");

        // Relative names resolve against the cue sheet's folder.
        const auto file = cue.getParentDirectory().getChildFile (name);

        if (! file.existsAsFile())
            return fail ("file not found: " + file.getFullPathName());

        AudioSource source;

        // A file that can only be read as raw audio is refused even though it exists.
        if (! AudioSource::read (file, project.readerFormats, source)
            || source.format == RawAudioFormat().getFormatName())
            return fail (file.getFullPathName() + " is not a WAV, AIFF or FLAC file");

        if (source.sampleRate != (int) cd::sampleRate || source.channels < 1 || source.channels > 2)
            return fail (file.getFileName() + " has " + juce::String (source.sampleRate) + " Hz and "
                         + juce::String (source.channels) + " channel(s); a CD needs 44100 Hz, mono or stereo");

        // Later files start at whole frames only when this one ends at one.
        if (! files.empty() && files.back().sampleFrames % cd::samplesPerFrame != 0)
            return failAt (files.back().line, "the file holds " + juce::String (files.back().sampleFrames)
                                                  + " sample frames, which do not end on a CD frame of 588; "
                                                    "only the last FILE may end inside a frame");

        // A FILE gets here only if the one before it ended on a whole frame: 1176 sample frames (2
        // × 588) pass, but 1000 were refused, as they leave 412 samples over.
        files.push_back ({ file, source.sampleFrames, lineNumber, false });
        return true;
    }

    bool readTrack (const juce::String& numberText, const juce::String& mode)
    {
        if (mode != "AUDIO")
            return fail ("TRACK mode " + mode + " can't be honoured; only AUDIO tracks can be read");

        const auto expected = (int) tracks.size() + 1;

        // "01" and "1" both give 1, but a sign, blank or letter fails the digit check.
        if (! numberText.containsOnly ("0123456789") || numberText.getIntValue() != expected)
            return fail ("TRACK numbers must run 01, 02, ... in order; expected " + juce::String (expected) + ", not \""
                         + numberText + "\"");

        if (expected > 99)
            return fail ("a CD holds at most 99 tracks");

        // The track before is checked for INDEX 01 only now, when it can get no more indexes.
        if (! tracks.empty() && ! finishTrack())
            return false;

        if (files.empty())
            return fail ("TRACK needs a FILE before it");

        tracks.push_back ({});
        tracks.back().number = expected;
        tracks.back().line = lineNumber;
        return true;
    }

    bool readIndex (const juce::String& numberText, const juce::String& timeTextValue)
    {
        if (tracks.empty())
            return fail ("INDEX belongs to a TRACK");

        auto& track = tracks.back();
        // -1 marks a track without indexes yet, which may start at 00 or 01; after that each
        // number is the previous one plus one.
        const auto expected = track.indexes.empty() ? -1 : track.indexes.back().number + 1;
        const auto number = numberText.getIntValue();

        if (numberText.isEmpty() || numberText.length() > 2 || ! numberText.containsOnly ("0123456789"))
            return fail ("INDEX needs a number from 00 to 99, not \"" + numberText + "\"");

        if (expected < 0 ? number > 1 : number != expected)
            return fail ("INDEX " + numberText + " is out of order; a track's index points run "
                         + (expected < 0 ? juce::String ("from 00 or 01") : "on to " + juce::String (expected))
                         + " without gaps");

        const auto frame = parseTime (timeTextValue);

        if (frame < 0)
            return fail ("INDEX needs a time mm:ss:ff (seconds below 60, frames below 75), not \"" + timeTextValue
                         + "\"");

        auto& file = files.back();
        // Only whole frames count, so an INDEX must start inside the file: with 1176 sample frames
        // (2 frames), the last allowed time is 00:00:01.
        const auto fileFrames = file.sampleFrames / cd::samplesPerFrame;

        if (frame >= fileFrames)
            return fail ("INDEX " + numberText + " at " + timeTextValue + " lies at or after the end of "
                         + file.file.getFileName() + " (" + timeText ((int) fileFrames) + ")");

        // The last point may lie in an earlier track. If it is in this same file, the new point
        // must come later. The first point in a new file must be at 00:00:00, so that no audio of
        // the file is left without a row.
        if (const auto* previous = lastIndex(); previous != nullptr && previous->file == files.size() - 1)
        {
            if (frame <= previous->frame)
                return fail ("INDEX " + numberText + " at " + timeTextValue
                             + " does not lie after the index point before it");
        }
        else if (frame != 0)
        {
            return fail ("the first INDEX in " + file.file.getFileName()
                         + " must be at 00:00:00: the audio before it would have no index point in this file");
        }

        file.used = true;
        track.indexes.push_back ({ number, lineNumber, files.size() - 1, frame });
        return true;
    }

    // Searches back over the tracks because the newest track may have no index yet.
    const CueIndex* lastIndex() const
    {
        for (auto t = tracks.rbegin(); t != tracks.rend(); ++t)
            if (! t->indexes.empty())
                return &t->indexes.back();

        return nullptr;
    }

    bool finishTrack()
    {
        const auto& track = tracks.back();

        // Since numbers start at 00 or 01 and run without gaps, a last number of at least 1 means
        // INDEX 01 is present.
        if (track.indexes.empty() || track.indexes.back().number < 1)
            return failAt (track.line, "TRACK " + juce::String (track.number).paddedLeft ('0', 2) + " has no INDEX 01");

        return true;
    }

    bool finish()
    {
        if (tracks.empty())
            return fail ("the cue sheet holds no TRACK");

        if (! finishTrack())
            return false;

        if (! files.back().used)
            return failAt (files.back().line, "no INDEX lies in this FILE");

        buildRows();
        return true;
    }

    void buildRows()
    {
        // All index points in sheet order, so that points[p + 1] is the point after the current
        // one, even across tracks.
        std::vector<const CueIndex*> points;

        for (auto& track : tracks)
            for (auto& index : track.indexes)
                points.push_back (&index);

        size_t p = 0;

        for (auto& track : tracks)
        {
            auto first = true;

            // A PREGAP on a track that starts with INDEX 01 becomes a silent pause row with no
            // file. On a track with INDEX 00 it becomes that row's indexOffset instead.
            if (track.pregap > 0 && track.indexes.front().number == 1)
            {
                IndexItem pause;
                pause.track = track.number;
                pause.index = 0;
                pause.length = CDDuration (track.pregap);
                addRow (pause, track);
                first = false;
            }

            for (auto& index : track.indexes)
            {
                const auto& file = files[index.file];
                const auto* next = p + 1 < points.size() ? points[p + 1] : nullptr;
                // A row runs to the next point when that lies in the same file, else to the file's
                // end. Example: a 100-frame file with points at 0 and 40 gives rows of 40 and 60
                // frames. A last file of 1000 samples gives a row of 1 frame with 412 samples
                // carried.
                const auto endSamples = next != nullptr && next->file == index.file
                                            ? (juce::int64) next->frame * cd::samplesPerFrame
                                            : file.sampleFrames;
                const auto samples = endSamples - (juce::int64) index.frame * cd::samplesPerFrame;

                IndexItem row;
                row.track = track.number;
                row.index = index.number;
                row.folder = file.file.getParentDirectory().getFullPathName();
                row.fileName = file.file.getFileName();
                row.fileOffset = CDDuration (index.frame);
                row.length = CDDuration ((int) (samples / cd::samplesPerFrame));
                row.carrySamples = (int) (samples % cd::samplesPerFrame);

                if (index.number == 0)
                    row.indexOffset = track.pregap;

                if (index.number == 1)
                {
                    row.title = track.title;
                    row.performer = track.performer;
                    row.songwriter = track.songwriter;
                }

                // Only the track's first row, pause or not, is passed the track and so gets its
                // ISRC; later rows are passed an empty track.
                addRow (row, first ? track : CueTrack {});
                first = false;
                ++p;
            }
        }

        project.layoutProject();
    }

    /** Appends the row; the first row of a track carries its ISRC, which track 1 keeps on row 0. */
    void addRow (IndexItem row, const CueTrack& startsTrack)
    {
        // An empty CueTrack has number 0, so later rows take the else branch with an empty ISRC.
        if (startsTrack.number == 1)
            project.firstRow->isrc = startsTrack.isrc;
        else
            row.isrc = startsTrack.isrc;

        project.rows.push_back (makeRow (row));
    }

    const juce::File cue;
    CDItem& project;
    UserInteraction& ui;
    // The line being read, which failAt sets back for errors about an earlier line.
    int lineNumber = 0;
    std::vector<CueFile> files;
    std::vector<CueTrack> tracks;

    JUCE_DECLARE_NON_COPYABLE (Reader)
};

// Cue texts have no escape for a double quote, so each becomes a single quote: Say "hi" is written
// as "Say 'hi'".
juce::String quoted (const juce::String& text) { return "\"" + text.replace ("\"", "'") + "\""; }
} // namespace

bool load (const juce::File& cueFile, CDItem& project, UserInteraction& ui)
{
    // Cleared first so that rows of an earlier project are not mixed with the sheet's.
    project.reset();

    if (Reader (cueFile, project, ui).read())
        return true;

    // Cleared again so that a failed read leaves no partly filled project.
    project.reset();
    return false;
}

juce::String write (const CDItem& project, const juce::String& imageName)
{
    juce::String text;
    const auto nl = "\r\n";

    if (project.mcn.isNotEmpty())
        text << "CATALOG " << project.mcn << nl;

    const std::pair<const char*, juce::String> discTexts[] = { { "TITLE", project.discTitle },
                                                               { "PERFORMER", project.discPerformer },
                                                               { "SONGWRITER", project.discSongwriter } };

    for (auto& [name, value] : discTexts)
        if (value.isNotEmpty())
            text << name << " " << quoted (value) << nl;

    // The whole disc is one image file, so every INDEX time is taken from the row's start on the
    // disc.
    text << "FILE " << quoted (imageName) << " BINARY" << nl;

    for (int i = 0; i < project.rowCount(); ++i)
    {
        const auto& row = *project.getRow (i);
        // Row 0 always opens a track; any other row does when its track differs from the row
        // before it.
        const auto startsTrack = i == 0 || project.getPreviousRow (i)->track != row.track;

        // Track 1's index 0 is given by row 0 alone; later rows of it lie inside that pause.
        if (row.track == 1 && row.index == 0 && i != 0)
            continue;

        if (startsTrack)
        {
            text << "  TRACK " << juce::String (row.track).paddedLeft ('0', 2) << " AUDIO" << nl;

            if (row.isrc.isNotEmpty())
                text << "    ISRC " << row.isrc << nl;

            // The track's texts stand on its index 1 row.
            for (int j = i; j < project.rowCount() && project.getRow (j)->track == row.track; ++j)
            {
                // The scan stops at the track's first index 1 row; a track without one writes no
                // texts.
                if (const auto& start = *project.getRow (j); start.index == 1)
                {
                    const std::pair<const char*, juce::String> trackTexts[] = { { "TITLE", start.title },
                                                                                { "PERFORMER", start.performer },
                                                                                { "SONGWRITER", start.songwriter } };

                    for (auto& [name, value] : trackTexts)
                        if (value.isNotEmpty())
                            text << "    " << name << " " << quoted (value) << nl;

                    break;
                }
            }
        }

        text << "    INDEX " << juce::String (row.index).paddedLeft ('0', 2) << " "
             << timeText (row.start.getTotalFrames()) << nl;
    }

    return text;
}

} // namespace vantrell::cueSheet
