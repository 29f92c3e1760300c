/*
 * Before JUCE sees an AIFF stream, walks its chunk headers the way JUCE's reader does. Refuses
 * marker or comment chunks whose entry count cannot fit in their size, and marker, comment or
 * instrument chunks that run past the stream's end. The stream is put back where it stood, so that
 * JUCE reads it from there.
 */
#include "import/CheckedAiffAudioFormat.h"

#include <limits>

namespace vantrell
{

namespace
{
constexpr juce::int64 chunkHeaderSize = 8;

// Every marker and every comment takes at least 8 bytes, the text empty: that is what bounds
// the number JUCE's reader loops over by the chunk's size.
constexpr juce::int64 smallestEntrySize = 8;
constexpr juce::int64 entryCountSize = 2;

bool chunkIsSound (juce::InputStream& input, int type, juce::int64 chunkEnd, juce::int64 streamEnd, juce::int64 length)
{
    // Chunk types are compared as four raw bytes: readInt and littleEndianInt use the same byte
    // order.
    const auto counted = type == (int) juce::ByteOrder::littleEndianInt ("MARK")
                         || type == (int) juce::ByteOrder::littleEndianInt ("COMT");

    if (! counted && type != (int) juce::ByteOrder::littleEndianInt ("INST"))
        return true;

    if (chunkEnd > streamEnd)
        return false;

    if (! counted)
        return true;

    const auto entries = (juce::int64) (juce::uint16) input.readShortBigEndian();
    // Example: a COMT chunk of 10 bytes holds at most one entry (2 + 8); a count of 2 needs 18
    // bytes and is refused.
    return entryCountSize + entries * smallestEntrySize <= length;
}

// The same walk over the chunks as JUCE's reader makes.
bool walkChunks (juce::InputStream& input)
{
    const auto length = input.getTotalLength();
    // An unknown (negative) length leaves the end unbounded, so only the count checks apply.
    const auto streamEnd = length < 0 ? std::numeric_limits<juce::int64>::max() : length;

    // Anything that does not start with FORM is left for JUCE to judge.
    if (input.readInt() != (int) juce::ByteOrder::littleEndianInt ("FORM"))
        return true;

    const auto formLength = input.readIntBigEndian();
    const auto formEnd = input.getPosition() + formLength;
    input.readInt();

    while (input.getPosition() < formEnd && input.getPosition() + chunkHeaderSize <= streamEnd)
    {
        const auto type = input.readInt();
        // Read as unsigned, so a size with the top bit set is not taken as negative and still
        // counts as reaching past the end.
        const auto chunkLength = (juce::int64) (juce::uint32) input.readIntBigEndian();
        const auto chunkEnd = input.getPosition() + chunkLength;

        if (! chunkIsSound (input, type, chunkEnd, streamEnd, chunkLength))
            return false;

        // Chunks are padded to an even length; a failed seek ends the walk and leaves the verdict
        // to JUCE.
        if (! input.setPosition (chunkEnd + (chunkEnd & 1)))
            break;
    }

    return true;
}
} // namespace

bool CheckedAiffAudioFormat::chunksAreSound (juce::InputStream& input)
{
    const auto start = input.getPosition();
    const auto sound = walkChunks (input);
    input.setPosition (start);
    return sound;
}

juce::AudioFormatReader* CheckedAiffAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                                  bool deleteStreamIfOpeningFails)
{
    if (sourceStream != nullptr && ! chunksAreSound (*sourceStream))
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;

        return nullptr;
    }

    return juce::AiffAudioFormat::createReaderFor (sourceStream, deleteStreamIfOpeningFails);
}

} // namespace vantrell
