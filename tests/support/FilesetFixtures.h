#pragma once

#include "project/CDItem.h"
#include "support/AudioFixtures.h"

#include <string>

namespace vantrell::test
{

/** folder / "name": a file in a folder, as the fixtures write it. */
inline juce::File operator/ (const juce::File& folder, const juce::String& name) { return folder.getChildFile (name); }

/** A row of the project that plays the given file. */
inline RowPtr fileRow (int track, int index, const juce::File& file, int lengthFrames, int carrySamples = 0,
                       int indexOffset = 0, int fileOffsetFrames = 0)
{
    IndexItem row;
    row.track = track;
    row.index = index;
    row.length = CDDuration (lengthFrames);
    row.carrySamples = carrySamples;
    row.indexOffset = indexOffset;
    row.fileOffset = CDDuration (fileOffsetFrames);
    row.folder = file.getParentDirectory().getFullPathName();
    row.fileName = file.getFileName();
    return makeRow (row);
}

/** A silent row (a pause, or an index point without audio). */
inline RowPtr pauseRow (int track, int index, int lengthFrames)
{
    IndexItem row;
    row.track = track;
    row.index = index;
    row.length = CDDuration (lengthFrames);
    return makeRow (row);
}

/** The bytes of a file as text (the control files are ASCII). */
inline std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

/** The names of the files directly in a folder, sorted: what a fileset holds, whatever the order
    they were written in. */
inline juce::StringArray fileNames (const juce::File& folder)
{
    juce::StringArray names;

    for (auto& f : folder.findChildFiles (juce::File::findFiles, false))
        names.add (f.getFileName());

    names.sort (false);
    return names;
}

/** md5sum's own check of the files in a folder against its MD5-Checksum.md5. */
inline ::testing::AssertionResult md5sumAcceptsChecksumList (const juce::File& folder)
{
    juce::String output;

    if (runTool ({ "/bin/sh", "-c", "cd \"$1\" && md5sum --quiet -c MD5-Checksum.md5", "sh", folder.getFullPathName() },
                 &output))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "md5sum -c: " << output;
}

/** The file's audio as sox decodes it: 16-bit signed little-endian stereo at 44.1 kHz, a mono
    source on both channels. Extra sox options (such as "-D" for no dither) go before the output. */
inline juce::MemoryBlock soxCDAudio (const juce::File& source, const juce::File& scratchFolder,
                                     const juce::StringArray& outputOptions = {})
{
    const auto raw = scratchFolder.getChildFile (source.getFileNameWithoutExtension() + "-sox.raw");
    juce::StringArray arguments { "sox", source.getFullPathName() };
    arguments.addArray (outputOptions);
    // Two output channels: sox copies a mono source to both, as the image must hold it.
    arguments.addArray ({ "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "2", "-L", raw.getFullPathName() });
    expectToolSucceeds (arguments);

    juce::MemoryBlock block;
    raw.loadFileAsData (block);
    return block;
}

/** The first byte where two blocks differ, or -1; for failure messages that say where. */
inline juce::int64 firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto n = juce::jmin (a.getSize(), b.getSize());

    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return (juce::int64) i;

    return a.getSize() == b.getSize() ? -1 : (juce::int64) n;
}

/** Appends the fileset's CD-Text packs again as block 1 (another language), with their CRCs
    made anew, and gives the new length in the map: a second language block, as another tool
    writes it and this writer does not. */
inline void addSecondCDTextBlock (const juce::File& fileset)
{
    const auto cdTextFile = fileset / "CDTEXT.BIN";
    juce::MemoryBlock packs;
    cdTextFile.loadFileAsData (packs);
    const auto count = packs.getSize() / 18;
    juce::MemoryBlock result (packs.getData(), count * 18);

    for (size_t k = 0; k < count; ++k)
    {
        auto* pack = static_cast<uint8_t*> (packs.getData()) + k * 18;
        pack[3] = (uint8_t) ((pack[3] & 0x8f) | 0x10);
        uint16_t crc = 0;

        for (int i = 0; i < 16; ++i)
        {
            crc = (uint16_t) (crc ^ (pack[i] << 8));

            for (int bit = 0; bit < 8; ++bit)
                crc = (uint16_t) ((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
        }

        pack[16] = (uint8_t) ~(crc >> 8);
        pack[17] = (uint8_t) ~crc;
        result.append (pack, 18);
    }

    cdTextFile.replaceWithData (result.getData(), result.getSize());

    // The map's entries are 128 bytes: the stream's length in bytes 14-21, its sub-code in 30-37.
    const auto mapFile = fileset / "DDPMS";
    auto map = fileBytes (mapFile);

    for (size_t entry = 0; entry + 128 <= map.size(); entry += 128)
        if (map.compare (entry + 30, 8, "CDTEXT  ") == 0)
            map.replace (entry + 14, 8, juce::String (result.getSize()).paddedLeft ('0', 8).toStdString());

    mapFile.replaceWithData (map.data(), map.size());
}

/** sampleFrames of 16-bit stereo silence. */
inline juce::MemoryBlock silenceBytes (juce::int64 sampleFrames)
{
    return juce::MemoryBlock ((size_t) sampleFrames * 4, true);
}

/** Two WAV files and the cue sheet "in.cue" over them in folder: an index 2, a pregap inside
    a file and a PREGAP, ISRCs, titles and an MCN. */
inline juce::File writeCueSheetFixture (const juce::File& folder)
{
    makeCDTone (folder / "a.wav", 588 * 900);
    makeCDTone (folder / "b.wav", 588 * 450);
    const auto cue = folder / "in.cue";
    cue.replaceWithText ("CATALOG 4006381333931\n"
                         "TITLE \"Cue Album\"\n"
                         "PERFORMER \"Cue Band\"\n"
                         "FILE \"a.wav\" WAVE\n"
                         "  TRACK 01 AUDIO\n"
                         "    TITLE \"First\"\n"
                         "    ISRC DEA123400001\n"
                         "    INDEX 01 00:00:00\n"
                         "    INDEX 02 00:01:33\n"
                         "  TRACK 02 AUDIO\n"
                         "    ISRC DEA123400002\n"
                         "    INDEX 00 00:06:00\n"
                         "    INDEX 01 00:06:10\n"
                         "FILE \"b.wav\" WAVE\n"
                         "  TRACK 03 AUDIO\n"
                         "    PREGAP 00:01:00\n"
                         "    INDEX 01 00:00:00\n");
    return cue;
}

/** The disc of writeCueSheetFixture() as "track/index start-frame": the cue sheet's times after
    the disc's first 2 seconds, nothing added. */
inline const juce::StringArray cueSheetFixtureTimes { "1/0 0",   "1/1 150",  "1/2 258", "2/0 600",
                                                      "2/1 610", "3/0 1050", "3/1 1125" };

} // namespace vantrell::test
