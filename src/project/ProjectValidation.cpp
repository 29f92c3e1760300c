/*
 * Checks a project against the disc's rules and reports the first rule it breaks. ValidationRun
 * runs the disc, MCN, row and CD-Text checks in that order and stops at the first one that fails.
 * Hard errors are shown and end the run, while softer rules ask a Yes/No question. A Yes is
 * remembered for that kind of rule for the rest of the run, so later breaks of the same kind pass
 * without asking. Only when every check passes is a default language code filled in, the one
 * change the run makes to the project.
 */
#include "project/ProjectValidation.h"

#include "project/CDTextPacks.h"
#include "project/TextRules.h"

#include <map>

namespace vantrell
{

namespace
{
// 360000 frames is 80 minutes at the CD rate of 75 frames a second. The 300 frames below make the
// 4 seconds named in the track message.
constexpr int maxDiscFrames = 360000;
constexpr int maxTrackNumber = 99;
constexpr int maxRowsPerTrack = 99;
constexpr int minTrackFrames = 300;
constexpr int mcnLength = 13;
constexpr int isrcLength = 12;

/** The six CD-Text strings of a row, in pack-type order. */
juce::StringArray trackTexts (const IndexItem& row)
{
    return { row.title, row.performer, row.songwriter, row.composer, row.arranger, row.message };
}

juce::StringArray discTexts (const CDItem& project)
{
    return { project.discTitle,    project.discPerformer, project.discSongwriter,
             project.discComposer, project.discArranger,  project.discMessage };
}

bool anyNotEmpty (const juce::StringArray& texts)
{
    for (auto& t : texts)
        if (t.isNotEmpty())
            return true;

    return false;
}

bool allIso88591 (const juce::StringArray& texts)
{
    for (auto& t : texts)
        if (! isIso88591Text (t))
            return false;

    return true;
}

/** One run of the check: the questions already answered "Yes" and the user to ask. */
class ValidationRun
{
public:
    ValidationRun (CDItem& p, UserInteraction& u, const ValidationOptions& o) : project (p), ui (u), options (o) {}

    // && stops at the first false, so a failed check leaves the project untouched. The comma makes
    // defaultLanguage run last while the chain still yields true.
    bool run() { return checkDisc() && checkMcn() && checkRows() && checkDiscText() && (defaultLanguage(), true); }

private:
    // Each kind has one flag in ignored, and numKinds sizes that array.
    enum Kind
    {
        overLength,
        mcnRule,
        textOffIndexOne,
        zeroLengthIndex,
        isrcPosition,
        isrcFormat,
        numKinds
    };

    bool fail (const juce::String& text)
    {
        showError (ui, text);
        return false;
    }

    /** True when the rule may be broken: its kind was ignored earlier in this run, or the
        question is answered "Yes" now. */
    bool ignore (Kind kind, const juce::String& question, const juce::String& title = {})
    {
        if (ignored[kind])
            return true;

        // showMessage returns the index of the chosen button, so 0 is Yes. A No is stored as
        // false, so the next break of the same kind asks again.
        ignored[kind] = ui.showMessage ({ MessageIcon::question, title, question, { "Yes", "No" } }) == 0;
        return ignored[kind];
    }

    // This covers audio rows only; data rows do not count toward the disc's end. It needs a
    // non-empty project, which checkDisc tests first.
    const IndexItem& lastAudioRow() const { return *project.getRow (project.rowCount() - 1); }

    // Row 0 comes first, then the other audio rows, then the data rows; checkRows reports problems
    // in this order.
    std::vector<const IndexItem*> allRows() const
    {
        std::vector<const IndexItem*> result { project.firstRow.get() };

        for (auto& r : project.rows)
            result.push_back (r.get());

        for (auto& r : project.dataRows)
            result.push_back (r.get());

        return result;
    }

    bool checkDisc()
    {
        if (project.isEmpty())
            return fail ("Empty project.");

        const auto& last = lastAudioRow();
        // The disc ends where the last audio row ends: its start plus its length plus its index
        // offset, in frames.
        const auto end = (last.start + last.length + CDDuration (last.indexOffset)).getTotalFrames();

        if (end > maxDiscFrames && ! ignore (overLength, "Maximum length is 80 minutes!\n\nIgnore?"))
            return false;

        if (last.track > maxTrackNumber)
            return fail ("Maximum number of tracks is 99.");

        return true;
    }

    bool checkMcn()
    {
        const auto& mcn = project.mcn;

        if (mcn.isEmpty())
            return true;

        if (mcn.length() > mcnLength)
            return fail ("The MCN/UPC has " + juce::String (mcn.length())
                         + " characters, but the disc can only hold 13 digits. Please correct it.");

        // A 13-character MCN with a non-digit, or a shorter one, only asks. Answering Yes passes
        // the MCN check without testing the check digit.
        if (mcn.length() != mcnLength || ! isMcnText (mcn))
            return ignore (mcnRule, "MCN should be a 13 digit number!\n\nIgnore?");

        // isMcnText has passed, so character 12 is a digit. It is compared with the check digit
        // computed from the first twelve characters.
        const auto found = mcn[12] - '0';
        const auto correct = eanCheckDigit (mcn.substring (0, 12));

        if (found == correct)
            return true;

        // The optional callback runs before the question is asked.
        if (options.showMcnCheckDigit)
            options.showMcnCheckDigit();

        return ignore (mcnRule, "Invalid MCN checksum digit found at position 13!\n\nFound: " + juce::String (found)
                                    + "\nCorrect value: " + juce::String (correct) + "\n\nIgnore?");
    }

    bool checkRows()
    {
        const auto rows = allRows();

        // Rows and frames of every track, counted once: a disc may hold thousands of rows.
        std::map<int, std::pair<int, int>> trackSizes;

        for (auto* r : rows)
        {
            // operator[] creates a zero entry for a track not seen before, and the binding then
            // adds to it in place.
            auto& [rowsOfTrack, framesOfTrack] = trackSizes[r->track];
            ++rowsOfTrack;
            framesOfTrack += r->length.getTotalFrames();
        }

        auto previousTrack = 0;

        for (auto* r : rows)
        {
            const auto trackText = "Track " + juce::String (r->track);
            const auto [count, frames] = trackSizes[r->track];

            // A track with a single row must have that row at index 1. For example, track 2 whose
            // only row has index 0 fails here.
            if (count == 1 && r->index != 1)
                return fail (trackText + " has no index point 1.");

            if (count != 1 && count > maxRowsPerTrack)
                return fail (trackText + " has more than 99 indexes.");

            // frames is the sum over the whole track, so every row of that track repeats the same
            // test.
            if (frames < minTrackFrames)
                return fail (trackText + " is shorter than 4 seconds.");

            if (r->index != 1 && anyNotEmpty (trackTexts (*r))
                && ! ignore (textOffIndexOne,
                             trackText + " has CD Text data on an index point other than 1!\n\nIgnore?"))
                return false;

            if (r->length.getTotalFrames() == 0
                && ! ignore (zeroLengthIndex, trackText + " has an index point with a length of 0 seconds!\n\nIgnore?"))
                return false;

            // previousTrack holds the track of the row before and starts at 0. An ISRC on any row
            // but a track's first therefore asks.
            if (r->isrc.isNotEmpty() && r->track == previousTrack
                && ! ignore (isrcPosition,
                             trackText + " has an ISRC code on an index point other than the first!\n\nIgnore?\n\n",
                             "Warning!"))
                return false;

            if (! checkIsrcFormat (*r, trackText))
                return false;

            // Only rows that name both a folder and a file are checked for that file on disk.
            if (r->folder.isNotEmpty() && r->fileName.isNotEmpty() && ! r->getSourceFile().existsAsFile())
                return fail ("File " + r->getSourceFile().getFullPathName() + " does not exist.");

            if (! allIso88591 (trackTexts (*r)))
                return fail (trackText + " has non ISO 8859-1 character(s) in CD text.");

            previousTrack = r->track;
        }

        return true;
    }

    bool checkIsrcFormat (const IndexItem& r, const juce::String& trackText)
    {
        if (r.isrc.isEmpty())
            return true;

        if (r.isrc.length() > isrcLength)
            return fail (trackText + " has an ISRC code of " + juce::String (r.isrc.length())
                         + " characters, but the disc can only hold 12. Please correct it.");

        // Exactly 12 characters in the ISRC pattern pass. A shorter or malformed code asks, and a
        // Yes lets every later one pass.
        if (r.isrc.length() == isrcLength && isIsrc (r.isrc))
            return true;

        return ignore (isrcFormat, trackText
                                       + " has an ISRC code with an invalid format. Use CCXXXYYNNNNN, where CC "
                                         "is the 2-character country code (uppercase), XXX is the alphanumeric "
                                         "registrant code (uppercase), YY are the last two digits of the year "
                                         "and NNNNN is a unique 5-digit number\n\nIgnore?");
    }

    bool checkDiscText()
    {
        if (! allIso88591 (discTexts (project)))
            return fail ("Disc has non ISO 8859-1 character(s) in CD text.");

        // The count comes from building the whole CD-Text block, so it covers the disc and track
        // texts together.
        const auto packs = buildCDTextBlock (project).numPacks();

        if (packs > maxCDTextPacks)
            return fail ("The CD-Text is too long: it needs " + juce::String (packs)
                         + " packs, but one CD-Text block holds at most " + juce::String (maxCDTextPacks)
                         + ". Please shorten the titles, performers or other CD-Text.");

        return true;
    }

    void defaultLanguage()
    {
        // The disc identification and a nonzero genre count as text too. Only the audio rows'
        // texts are looked at, and the loop stops at the first one found.
        auto hasText =
            anyNotEmpty (discTexts (project)) || project.discIdentification.isNotEmpty() || project.genreCode > 0;

        for (int i = 0; i < project.rowCount() && ! hasText; ++i)
            hasText = anyNotEmpty (trackTexts (*project.getRow (i)));

        // Only an unset code of 0 is replaced; a language already chosen is kept.
        if (hasText && project.languageCode == 0)
            project.languageCode = 9;
    }

    CDItem& project;
    UserInteraction& ui;
    const ValidationOptions& options;
    bool ignored[numKinds] {};
};
} // namespace

bool validateProject (CDItem& project, UserInteraction& ui, const ValidationOptions& options)
{
    return ValidationRun (project, ui, options).run();
}

} // namespace vantrell
