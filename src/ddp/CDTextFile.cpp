/*
 * Writes a project's CD-Text packs to a file and reads such a file back into the project. Writing
 * builds the block with buildCDTextBlock, refuses one longer than maxCDTextPacks, replaces the
 * file and appends one zero byte. Reading loads the whole file into memory and hands it to
 * CDTextReader, which first picks one block and then makes one pass over it per pack type: the six
 * text types, identification, genre and the language from the size information. Each pass stores
 * straight into the project, so a pass that fails stops the later ones while earlier results stay.
 */
#include "ddp/CDTextFile.h"

#include "project/CDTextPacks.h"

#include <optional>
#include <string>

namespace vantrell
{

bool writeCDTextFile (const CDItem& project, const juce::File& file, juce::String& error)
{
    if (project.rows.empty())
    {
        error = "The project has no tracks, so there is no CD-Text to write.";
        return false;
    }

    const auto block = buildCDTextBlock (project);

    // Checked before the file is touched, so a text that is too long leaves an existing file in
    // place.
    if (block.numPacks() > maxCDTextPacks)
    {
        error = "The CD-Text is too long: it needs " + juce::String (block.numPacks())
                + " packs, but one CD-Text block holds at most " + juce::String (maxCDTextPacks) + ".";
        return false;
    }

    // Every write failure gives the same message; the lambda sets error and yields false so each
    // check can return it directly.
    const auto failed = [&] {
        error = "Error writing file " + file.getFileName() + ".";
        return false;
    };

    // FileOutputStream appends to an existing file, so the old one is deleted first; deleteFile
    // also succeeds when there is no file.
    if (! file.deleteFile())
        return failed();

    juce::FileOutputStream out (file, 32768);

    if (out.failedToOpen())
        return failed();

    for (auto& pack : block.packs)
        if (! out.write (pack.data(), pack.size()))
            return failed();

    if (! out.writeByte (0))
        return failed();

    // Flushing before getStatus makes the status cover the buffered bytes too.
    out.flush();
    return out.getStatus().wasOk() ? true : failed();
}

//==============================================================================
namespace
{
using Text = std::basic_string<juce::juce_wchar>;

// Bit of a pack's fourth byte (pack[3]) that forEachPack rejects on every type but the size
// information.
constexpr uint8_t doubleByteFlag = 0x80;
// Type byte of the size-information packs; sizeInformationPacks of them in a row close a block.
constexpr uint8_t sizeInformationType = 0x8f;
constexpr int sizeInformationPacks = 3;

// A TAB repeats text that is already there, so a run of TABs could double the text each time;
// real CD-Text stays far below this.
constexpr size_t maxTextCharacters = 1 << 20;

// Names of the types 0x80 to 0x87 in type order, indexed by type minus 0x80 in the CRC warning.
const char* const typeWords[] = { "TITLE",    "PERFORMER", "SONGWRITER",     "COMPOSER",
                                  "ARRANGER", "MESSAGE",   "IDENTIFICATION", "GENRE" };

// A half-open range [start, end) of byte offsets into the file data.
struct ByteRange
{
    size_t start = 0, end = 0;
};

// data points into the caller's MemoryBlock, which must outlive the reader. chooseBlock sets block
// and asciiOnly, which every later pass reads.
class CDTextReader
{
public:
    CDTextReader (CDItem& projectToFill, const juce::MemoryBlock& fileData, UserInteraction& userInteraction)
        : project (projectToFill), data (static_cast<const uint8_t*> (fileData.getData())), size (fileData.getSize()),
          ui (userInteraction)
    {
    }

    bool read()
    {
        // An empty file, or one whose first byte is not 0x80, fails before any block is looked
        // for.
        if (size < 1 || data[0] != 0x80)
            return error ("Invalid first header in CD-Text file, should be 0x80.");

        if (! chooseBlock())
            return error ("No ASCII or ISO 8859-1 block found in CD Text file.");

        // Entry t pairs the disc field and the row field filled from packs of type 0x80 + t, for
        // types 0x80 to 0x85.
        const struct
        {
            juce::String CDItem::*discText;
            juce::String IndexItem::*trackText;
        } textTypes[] = {
            { &CDItem::discTitle, &IndexItem::title },           { &CDItem::discPerformer, &IndexItem::performer },
            { &CDItem::discSongwriter, &IndexItem::songwriter }, { &CDItem::discComposer, &IndexItem::composer },
            { &CDItem::discArranger, &IndexItem::arranger },     { &CDItem::discMessage, &IndexItem::message }
        };

        for (size_t t = 0; t < std::size (textTypes); ++t)
            if (! readText ((uint8_t) (0x80 + t), textTypes[t].discText, textTypes[t].trackText))
                return false;

        // The && chain stops at the first pass that fails; these three run only after all six text
        // passes succeed.
        return readIdentification() && readGenre() && readLanguage();
    }

private:
    // Returns false so that callers can write return error (...).
    bool error (const juce::String& text)
    {
        showError (ui, text);
        return false;
    }

    /** The first ISO 8859-1 block wins; otherwise the last ASCII block. A block ends right
        after its three size-information packs. */
    bool chooseBlock()
    {
        // Holds only the latest ASCII block, so a later one replaces an earlier one.
        std::optional<ByteRange> ascii;
        size_t blockStart = 0;

        // Other packs are stepped over one at a time; a block is recognised only when its
        // size-information packs are met.
        for (size_t pos = 0; pos < size;)
        {
            if (data[pos] != sizeInformationType)
            {
                pos += cdTextPackBytes;
                continue;
            }

            // With the first size-information pack at pos, the block ends three packs later; jmin
            // clamps that to the file's end when the file is cut short.
            const auto end = juce::jmin (size, pos + sizeInformationPacks * cdTextPackBytes);
            // The first payload byte of the first size-information pack holds the character code;
            // -1 when the file ends before it, which matches neither case below.
            const auto characterCode = pos + 4 < size ? data[pos + 4] : -1;

            // Returning at once makes the first ISO 8859-1 block win over any ASCII block, earlier
            // or later.
            if (characterCode == 0x00)
            {
                block = { blockStart, end };
                asciiOnly = false;
                return true;
            }

            if (characterCode == 0x01)
                ascii = ByteRange { blockStart, end };

            // pos jumps past all three size-information packs, so the second and third are not
            // taken as the start of another block.
            blockStart = pos = end;
        }

        if (! ascii)
            return false;

        block = *ascii;
        asciiOnly = true;
        return true;
    }

    /** Calls visit for each whole pack of the type in the chosen block, in order; stops at a
        pack with the double-byte flag (an error) or when visit returns false. */
    template <typename Visit>
    bool forEachPack (uint8_t type, Visit&& visit)
    {
        // The warning names this pass's type and is shown at most once per pass, so both are reset
        // here.
        passType = type;
        crcWarned = false;

        // Only whole packs inside the block are visited; a partial pack at its end is ignored.
        for (auto pos = block.start; pos + cdTextPackBytes <= block.end; pos += cdTextPackBytes)
        {
            const auto* pack = data + pos;

            if (pack[0] != type)
                continue;

            if (type != sizeInformationType && (pack[3] & doubleByteFlag) != 0)
                return error ("Double Byte Character Code not supported.");

            // visit returning false ends the pass without error; only a double-byte pack makes
            // forEachPack return false.
            if (! visit (pack))
                break;
        }

        return true;
    }

    /** True when the pack's CRC is right; a wrong one is reported once per pass. */
    bool checkCrc (const uint8_t* pack)
    {
        // The CRC is stored big-endian in bytes 16 and 17 and compared with cdTextCrc of the pack.
        const auto stored = (uint16_t) ((pack[16] << 8) | pack[17]);

        if (stored == cdTextCrc (pack))
            return true;

        if (crcWarned)
            return false;

        // The message names the pass, not the pack's own type byte: the third size-information
        // pack is read wherever it lies, whatever that byte says.
        crcWarned = true;
        // For the text passes passType is 0x80 to 0x87, so the index stays inside typeWords.
        showWarning (ui, passType == sizeInformationType ? juce::String ("CRC error in CD Text file.")
                                                         : "CRC error in CD Text file, please verify the "
                                                               + juce::String (typeWords[passType - 0x80]) + " data.");
        return false;
    }

    bool passesCharacterTest (uint8_t byte) const noexcept
    {
        // Printable ASCII 0x20 to 0x7e always passes; 0xa0 and above only in an ISO 8859-1 block;
        // 0x7f to 0x9f never.
        return (byte >= 0x20 && byte <= 0x7e) || (! asciiOnly && byte >= 0xa0);
    }

    void appendCharacter (Text& text, uint8_t byte)
    {
        // A zero byte ends a string and becomes a line break, so each track's string takes one
        // line.
        if (byte == 0x00)
        {
            text += '\n';
        }
        else if (passesCharacterTest (byte))
        {
            text += (juce::juce_wchar) byte;
        }
        else
        {
            // The warning is shown once for each invalid byte.
            showWarning (ui, "Invalid character(s) found in CD text! They will be replaced by a question mark (?).");
            text += '?';
        }
    }

    /** A TAB stands for the preceding string: the text after the last line break once the
        final character (the preceding string's end) is set aside. */
    static void repeatPrecedingString (Text& text)
    {
        // With fewer than two characters there is nothing before the final one to repeat.
        if (text.size() < 2)
            return;

        // Example: text "A\nBC\n" has size 5 and body 4; rfind from 3 finds the break at 1, so
        // from is 2 and "BC" is appended, giving "A\nBC\nBC", which the following zero byte ends.
        const auto body = text.size() - 1;
        const auto lineBreak = text.rfind ('\n', body - 1);
        const auto from = lineBreak == Text::npos ? 0 : lineBreak + 1;
        // room caps the text at maxTextCharacters; once it has reached that size, nothing more is
        // appended.
        const auto room = maxTextCharacters - juce::jmin (text.size(), maxTextCharacters);
        const auto repeated = text.substr (from, juce::jmin (body - from, room));
        text += repeated;
    }

    static void stripTrailingLineBreaks (Text& text)
    {
        while (! text.empty() && text.back() == '\n')
            text.pop_back();
    }

    static juce::String toString (const Text& text)
    {
        // Text holds 32-bit units, read as UTF-32; each came from a single byte, so each is its
        // own code point.
        return juce::String (
            juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (text.c_str())));
    }

    bool readText (uint8_t type, juce::String CDItem::*discText, juce::String IndexItem::*trackText)
    {
        Text text;
        // Track number byte (pack[1]) of the first pack of this type.
        std::optional<int> firstTrack;

        const auto ok = forEachPack (type, [&] (const uint8_t* pack) {
            checkCrc (pack);

            if (! firstTrack)
                firstTrack = pack[1];

            // The payload starts at byte 4; a TAB byte repeats the preceding string instead of
            // being appended.
            for (int k = 4; k < 4 + cdTextPayloadBytes; ++k)
            {
                if (pack[k] == 0x09)
                    repeatPrecedingString (text);
                else
                    appendCharacter (text, pack[k]);
            }

            return true;
        });

        if (! ok)
            return false;

        if (firstTrack)
            text.insert (0, (size_t) *firstTrack, '\n');

        stripTrailingLineBreaks (text);

        // Without text of this type the disc and row fields keep their values rather than being
        // cleared.
        if (text.empty())
            return true;

        juce::StringArray lines;

        // Consecutive breaks give empty lines, so positions stay aligned with track numbers.
        for (size_t from = 0;;)
        {
            const auto lineBreak = text.find ('\n', from);
            lines.add (toString (text.substr (from, lineBreak == Text::npos ? Text::npos : lineBreak - from)));

            if (lineBreak == Text::npos)
                break;

            from = lineBreak + 1;
        }

        project.*discText = lines[0];

        // Only index-1 rows get text; lines[] yields an empty String for a track beyond the last
        // line, so that row's field is cleared.
        for (auto& row : project.rows)
            if (row->index == 1)
                (*row).*trackText = lines[row->track];

        return true;
    }

    bool readIdentification()
    {
        // Identification is a single disc string: track numbers are not applied, and a TAB byte
        // fails the character test and becomes '?'.
        Text text;

        const auto ok = forEachPack (0x86, [&] (const uint8_t* pack) {
            checkCrc (pack);

            for (int k = 4; k < 4 + cdTextPayloadBytes; ++k)
                appendCharacter (text, pack[k]);

            return true;
        });

        if (! ok)
            return false;

        stripTrailingLineBreaks (text);
        project.discIdentification = toString (text);
        return true;
    }

    bool readGenre()
    {
        // Only the first genre pack is read; a CRC failure only warns, the code is still used, and
        // codes above 28 are stored as 0.
        auto first = true;

        return forEachPack (0x87, [&] (const uint8_t* pack) {
            if (first)
            {
                first = false;
                checkCrc (pack);
                const auto code = (int) pack[5];
                project.genreCode = code > 28 ? 0 : code;
            }

            return true;
        });
    }

    bool readLanguage()
    {
        // Reads the pack two places after the block's first size-information pack, whatever its
        // type byte; a failed CRC or a pack beyond the block leaves languageCode as it is, and
        // codes languageName does not know become 0.
        return forEachPack (sizeInformationType, [&] (const uint8_t* pack) {
            const auto* third = pack + (sizeInformationPacks - 1) * cdTextPackBytes;

            if (third + cdTextPackBytes <= data + block.end && checkCrc (third))
            {
                const auto language = (int) third[4 + 4];
                project.languageCode = languageName (language).isEmpty() ? 0 : language;
            }

            return false; // only the first size-information pack of the block leads here
        });
    }

    CDItem& project;
    const uint8_t* const data;
    const size_t size;
    UserInteraction& ui;

    ByteRange block;
    bool asciiOnly = false;
    uint8_t passType = 0x80;
    bool crcWarned = false;
};
} // namespace

bool readCDTextFile (CDItem& project, const juce::File& file, UserInteraction& ui)
{
    if (! file.existsAsFile())
    {
        showError (ui, "File not found: " + file.getFileName() + ".");
        return false;
    }

    juce::MemoryBlock data;
    file.loadFileAsData (data);
    // The reader borrows data, which lives until read() returns.
    return CDTextReader (project, data, ui).read();
}

} // namespace vantrell
