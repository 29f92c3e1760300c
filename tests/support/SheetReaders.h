#pragma once

#include "support/ExternalTool.h"

#include <cdio/cdio.h>

namespace vantrell::test
{

/** The track and index times cdrdao reads from a cue sheet, in frames from the start of its
    audio stream: "T/I frame" per index point (index 0 only where a track has a pregap). */
inline juce::StringArray cdrdaoTimes (const juce::File& cue)
{
    juce::String output;
    EXPECT_TRUE (runTool ({ "/bin/sh", "-c", "cd \"$1\" && cdrdao show-toc \"$2\" 2>&1", "sh",
                            cue.getParentDirectory().getFullPathName(), cue.getFileName() },
                          &output))
        << output;

    juce::StringArray times, lines;
    lines.addLines (output);
    juce::String track;
    auto start = 0, pregap = 0;
    auto frameOf = [] (const juce::String& line) {
        return line.fromFirstOccurrenceOf ("(", false, false).upToFirstOccurrenceOf (")", false, false).getIntValue();
    };

    for (auto& line : lines)
    {
        const auto text = line.trim();

        if (text.startsWith ("TRACK"))
        {
            track = text.fromFirstOccurrenceOf ("TRACK", false, false).trim().upToFirstOccurrenceOf (" ", false, false);
            pregap = 0;
        }
        else if (text.startsWith ("PREGAP"))
        {
            pregap = frameOf (text);
        }
        else if (text.startsWith ("START"))
        {
            start = frameOf (text);

            if (pregap > 0)
                times.add (track + "/0 " + juce::String (start - pregap));

            times.add (track + "/1 " + juce::String (start));
        }
        else if (text.startsWith ("INDEX"))
        {
            // cdrdao shows a cue sheet's further index points shifted by the track's start.
            const auto number = text.fromFirstOccurrenceOf ("INDEX", false, false).trim().getIntValue();
            times.add (track + "/" + juce::String (number) + " " + juce::String (frameOf (text) - start));
        }
    }

    return times;
}

/** What libcdio's cue-sheet parser reads: a line "T pregap P start S ISRC" per track (P from the
    disc's start, S as a sector address after the lead-in's 2 seconds), and the MCN. */
struct LibcdioCueDisc
{
    juce::StringArray tracks;
    juce::String mcn;
};

inline LibcdioCueDisc readCueWithLibcdio (const juce::File& cue)
{
    LibcdioCueDisc disc;
    auto* cdio = cdio_open_cue (cue.getFullPathName().toRawUTF8());
    EXPECT_NE (cdio, nullptr) << cue.getFullPathName();

    if (cdio == nullptr)
        return disc;

    for (track_t t = 1; t <= cdio_get_num_tracks (cdio); ++t)
    {
        auto* isrc = cdio_get_track_isrc (cdio, t);
        disc.tracks.add (juce::String (t) + " pregap " + juce::String (cdio_get_track_pregap_lba (cdio, t) - 150)
                         + " start " + juce::String (cdio_get_track_lsn (cdio, t)) + " "
                         + juce::String (isrc != nullptr ? isrc : ""));
        free (isrc);
    }

    auto* mcn = cdio_get_mcn (cdio);
    disc.mcn = mcn != nullptr ? mcn : "";
    free (mcn);
    cdio_destroy (cdio);
    return disc;
}

/** The text pdftotext finds in a PDF laid out as printed, a line each with its columns one
    space apart; empty lines left out. */
inline juce::StringArray pdfTextLines (const juce::File& pdf)
{
    juce::String text;
    EXPECT_TRUE (runTool ({ "pdftotext", "-layout", pdf.getFullPathName(), "-" }, &text)) << text;

    juce::StringArray all, lines;
    all.addLines (text);

    for (auto& line : all)
    {
        juce::StringArray words;
        words.addTokens (line, " ", {});
        words.removeEmptyStrings();

        if (! words.isEmpty())
            lines.add (words.joinIntoString (" "));
    }

    return lines;
}

} // namespace vantrell::test
