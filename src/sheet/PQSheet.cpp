/*
 * Draws a PQ sheet into a PDF with cairo. It shows the disc data, an optional data-session line,
 * one table line per index point and lead-out taken from the project's rows, and an MD5 line for
 * each fileset file. drawSheet counts its lines first and sets Page's scale from that count. Every
 * text and rule then goes through Page, which tracks the baseline y and starts new pages. write
 * draws into a temporary file and moves it over the target only when cairo reports no error.
 */
#include "sheet/PQSheet.h"

#include "ddp/ChecksumList.h"
#include "ddp/DDPRecords.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace vantrell::pqSheet
{

namespace
{
// A4 in points, with margins of 15 mm.
constexpr double pageWidth = 595.28, pageHeight = 841.89, margin = 42.5;
constexpr double lineHeight = 12.5, bodySize = 9.0;

struct Column
{
    const char* heading;
    double x, width;
};

// x is measured from the left margin; the last column ends at 388 + 122 = 510, which is the text
// width of 595.28 - 2 × 42.5.
const Column columns[] = { { "Track", 0, 34 },  { "Index", 34, 34 },   { "Start", 68, 56 },      { "Length", 124, 56 },
                           { "ISRC", 180, 76 }, { "Title", 256, 132 }, { "Performer", 388, 122 } };

/** One line of the table: the cells in the order of the columns. */
using TableLine = std::array<juce::String, std::size (columns)>;

// Pads to at least two digits: 3 gives "03", and 12 stays "12".
juce::String twoDigits (int value) { return juce::String (value).paddedLeft ('0', 2); }

/** The disc's index points as the PQ descriptor holds them, each with its length, and the lead-outs. */
std::vector<TableLine> tableLines (const CDItem& project)
{
    struct Point
    {
        juce::String track, index;
        CDDuration start;
        const IndexItem* row;
    };

    std::vector<Point> points;

    // A track-1 index-0 row anywhere other than row 0 is left out, so only row 0 stands for a
    // pause of track 1.
    for (int i = 0; i < project.rowCount(); ++i)
        if (const auto& row = *project.getRow (i); ! (row.track == 1 && row.index == 0 && i != 0))
            points.push_back ({ twoDigits (row.track), twoDigits (row.index), row.start, &row });

    // The audio lead-out follows the last audio point; its null row marks it as a lead-out further
    // down.
    points.push_back ({ "AA", "01", project.audioLeadOutMarker->start, nullptr });

    if (! project.dataRows.empty())
    {
        for (auto& row : project.dataRows)
            points.push_back ({ twoDigits (row->track), twoDigits (row->index), row->start, row.get() });

        points.push_back ({ "AA", "01", project.dataLeadOutMarker->start, nullptr });
    }

    std::vector<TableLine> lines;

    for (size_t k = 0; k < points.size(); ++k)
    {
        const auto& point = points[k];
        const auto isLeadOut = point.row == nullptr;
        // Each point's length runs to the next point's start, so the last point before a lead-out
        // reaches that lead-out. Lead-outs get no length.
        const auto length =
            ! isLeadOut && k + 1 < points.size() ? (points[k + 1].start - point.start).toString() : juce::String();
        lines.push_back ({ point.track, point.index, point.start.toString(), length,
                           isLeadOut ? juce::String ("lead-out") : point.row->isrc,
                           isLeadOut ? juce::String() : point.row->title,
                           isLeadOut ? juce::String() : point.row->performer });
    }

    return lines;
}

/** Draws on one PDF page after another; every text goes through here. */
class Page final
{
public:
    explicit Page (cairo_t* contextToUse) : context (contextToUse) {}

    void text (double x, const juce::String& value, double maxWidth = 0, bool bold = false, double size = bodySize)
    {
        cairo_select_font_face (context, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // Font and size are set before anything is measured, because width measures with the
        // context's current font.
        cairo_set_font_size (context, size * scale);
        // Each shortening round drops the previous ellipsis and one more character, then appends
        // an ellipsis: "abcdef" becomes "abcd…", then "abc…".
        auto shown = value;

        // A long title is shortened with an ellipsis rather than running into the next column.
        while (maxWidth > 0 && shown.isNotEmpty() && width (shown) > maxWidth)
            shown = shown.dropLastCharacters (2) + juce::String::fromUTF8 ("\xe2\x80\xa6");

        cairo_move_to (context, margin + x, y);
        cairo_show_text (context, shown.toRawUTF8());
    }

    void rule()
    {
        cairo_set_line_width (context, 0.5);
        // The rule lies 3 points below the current baseline and spans the text width.
        cairo_move_to (context, margin, y + 3);
        cairo_line_to (context, pageWidth - margin, y + 3);
        cairo_stroke (context);
    }

    /** Moves down by the lines, starting a new page when they would not fit. */
    void advance (double lines = 1.0)
    {
        y += lineHeight * scale * lines;

        // When the baseline passes the bottom margin, the page is emitted and the pending line
        // moves to one scaled line below the top margin of the next page.
        if (y > pageHeight - margin)
        {
            cairo_show_page (context);
            y = margin + lineHeight * scale;
        }
    }

    /** Shrinks lines and type so that this many lines fill at most two pages. */
    void fitOnTwoPages (int numLines)
    {
        // With these constants, (841.89 - 85) / 12.5 ≈ 60.5 lines fit on a page, so scale is about
        // 119.1 / numLines: 100 lines keep 1.0, and 200 lines give about 0.6.
        const auto linesPerPage = (pageHeight - 2 * margin) / lineHeight;
        scale = juce::jmin (1.0, 2 * (linesPerPage - 1) / numLines);
        // y is reset so that the first baseline uses the scaled line height; this must run before
        // any text is drawn.
        y = margin + lineHeight * scale;
    }

    double y = margin + lineHeight;

private:
    double width (const juce::String& value)
    {
        cairo_text_extents_t extents;
        cairo_text_extents (context, value.toRawUTF8(), &extents);
        return extents.x_advance;
    }

    cairo_t* context;
    double scale = 1.0;
};

/** The files the fileset's MD5 list names; without a list, every file of the folder. */
juce::StringArray filesetFiles (const juce::File& folder)
{
    juce::StringArray lines, names;
    // A missing list loads as empty text, which leaves names empty and falls back to the folder
    // listing.
    lines.addLines (folder.getChildFile (ddp::names::checksums).loadFileAsString());

    for (auto& line : lines)
        if (checksumList::Entry entry; checksumList::parseLine (line, entry))
            names.add (entry.fileName);

    if (names.isEmpty())
    {
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
            names.add (entry.getFile().getFileName());

        // false sorts case-sensitively; when a list exists, its own order is kept.
        names.sort (false);
    }

    return names;
}

/** The MD5 of the file as it is delivered: a control file the package keeps enciphered is
    hashed deciphered. */
juce::String deliveredMD5 (const juce::File& file, const ControlFileCipher* cipher)
{
    // Without a cipher, or for any file that is not a control file, the plain MD5 of the file on
    // disk is used.
    if (cipher == nullptr || ! ddp::names::isControlFile (file.getFileName()))
        return checksumList::md5OfFile (file);

    juce::MemoryBlock content;

    if (! file.loadFileAsData (content))
        return {};

    cipher->decipher (content.getData(), content.getSize());
    return juce::MD5 (content).toHexString();
}

void drawSheet (Page& page, const CDItem& project, const Fileset& fileset)
{
    const auto table = tableLines (project);
    const auto& folder = fileset.folder;
    const auto files = filesetFiles (folder);

    // Heading, disc data, data session, table heading, MD5 heading and the spaces between them.
    const auto fixedLines = 15;
    page.fitOnTwoPages (fixedLines + (int) table.size() + files.size());

    page.text (0, "PQ Sheet", 0, true, 16);
    page.advance (2);

    // The last row's track number is shown as the number of tracks; with no rows this is 0.
    const auto lastTrack = project.rows.empty() ? 0 : project.rows.back()->track;
    const std::pair<const char*, juce::String> disc[] = {
        { "Album title", project.discTitle },
        { "Performer", project.discPerformer },
        { "MCN", project.mcn },
        { "Total length", project.audioLeadOutMarker->start.toString() },
        { "Number of tracks", juce::String (lastTrack) },
        { "Master", fileset.masterName },
    };

    for (auto& [name, value] : disc)
    {
        page.text (0, name, 0, true);
        // Values start 100 points in and may use the rest of the text width, about 410 points.
        page.text (100, value, pageWidth - 2 * margin - 100);
        page.advance();
    }

    if (! project.dataRows.empty())
    {
        page.text (0, "Data session", 0, true);
        page.text (100, "track " + juce::String (project.dataRows.front()->track) + " from "
                            + project.dataRows.front()->start.toString() + ", gap "
                            + project.audioLeadOutMarker->length.toString() + ", lead-in "
                            + project.dataLeadInMarker->length.toString() + ", disc ends at "
                            + project.endMarker->start.toString());
        page.advance();
    }

    page.advance();

    for (auto& column : columns)
        page.text (column.x, column.heading, column.width, true);

    page.rule();
    page.advance();

    for (auto& line : table)
    {
        for (size_t c = 0; c < line.size(); ++c)
            page.text (columns[c].x, line[c], columns[c].width - 4);

        page.advance();
    }

    page.advance();
    page.text (0, "MD5 checksums of the fileset", 0, true);
    page.rule();
    page.advance();

    for (auto& name : files)
    {
        // Computed anew: the sheet states what the files hold, not what a list claims.
        page.text (0, name, 150);
        page.text (150, deliveredMD5 (folder.getChildFile (name), fileset.cipher));
        page.advance();
    }
}
} // namespace

bool write (const CDItem& project, const Fileset& fileset, const juce::File& pdfFile, juce::String& error)
{
    // The PDF is written to a temporary file beside the target, so a failed write leaves any
    // existing sheet as it was.
    const juce::TemporaryFile temporary (pdfFile);
    auto* surface = cairo_pdf_surface_create (temporary.getFile().getFullPathName().toRawUTF8(), pageWidth, pageHeight);
    auto* context = cairo_create (surface);

    // Trimmed so that an empty disc title gives the title "PQ Sheet" with no trailing space.
    cairo_pdf_surface_set_metadata (surface, CAIRO_PDF_METADATA_TITLE,
                                    ("PQ Sheet " + project.discTitle).trim().toRawUTF8());
    cairo_set_source_rgb (context, 0, 0, 0);

    Page page (context);
    drawSheet (page, project, fileset);
    cairo_show_page (context);

    // The context's status is read before the context is destroyed. The surface is finished before
    // its status is read, so the PDF is complete and any write error shows there.
    const auto status = cairo_status (context);
    cairo_destroy (context);
    cairo_surface_finish (surface);
    const auto surfaceStatus = cairo_surface_status (surface);
    cairo_surface_destroy (surface);

    // The condition stops at the first failure, so the temporary file replaces the target only
    // when both statuses report success.
    if (status != CAIRO_STATUS_SUCCESS || surfaceStatus != CAIRO_STATUS_SUCCESS
        || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "Could not write the PQ sheet " + pdfFile.getFullPathName() + ": "
                + cairo_status_to_string (status != CAIRO_STATUS_SUCCESS ? status : surfaceStatus) + ".";
        return false;
    }

    return true;
}

} // namespace vantrell::pqSheet
