#include "ddp/ISOfile.h"
#include "support/ExternalTool.h"
#include "support/FileContents.h"
#include "support/TemporaryFolder.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

#include <set>

using namespace vantrell;
using vantrell::test::contentOf;
using vantrell::test::expectToolSucceeds;
using vantrell::test::runTool;
using vantrell::test::TemporaryFolder;

namespace
{
constexpr juce::int64 sector = 2048;

/** A tree with nested folders, a directory of 80 long names that spans several sectors, and
    files of different sizes. */
juce::File makeTree (const TemporaryFolder& temp)
{
    const auto tree = temp / "tree";
    tree.getChildFile ("a/b/c").createDirectory();
    tree.getChildFile ("a/b/c/deep.txt").replaceWithText ("deep");
    tree.getChildFile ("many").createDirectory();
    for (int i = 1; i <= 80; ++i)
        tree.getChildFile ("many/file_with_a_rather_long_name_number_" + juce::String (i) + ".txt")
            .replaceWithText (juce::String::repeatedString ("x", i * 50));
    juce::MemoryBlock data (10000);
    juce::Random (3).fillBitsRandomly (data.getData(), data.getSize());
    tree.getChildFile ("a/data.bin").replaceWithData (data.getData(), data.getSize());
    return tree;
}

/** genisoimage masters the tree as an ordinary image or, with -C, for a session at `start`. */
juce::File master (const TemporaryFolder& temp, const juce::String& name, int start,
                   const juce::StringArray& extra = {})
{
    const auto iso = temp / name;
    juce::StringArray args { "genisoimage", "-quiet", "-J" };
    if (start > 0)
        args.addArray ({ "-C", "0," + juce::String (start) });
    args.addArray (extra);
    args.addArray ({ "-o", iso.getFullPathName(), (temp / "tree").getFullPathName() });
    expectToolSucceeds (args);
    return iso;
}

/** Blanks the four dates of every volume descriptor: two runs of the mastering tool differ
    there and nowhere else. */
void blankDescriptorDates (juce::MemoryBlock& image)
{
    auto* bytes = static_cast<uint8_t*> (image.getData());
    for (auto position = 16 * sector; position + sector <= (juce::int64) image.getSize(); position += sector)
    {
        if (std::memcmp (bytes + position + 1, "CD001", 5) != 0 || bytes[position] == 255)
            break;
        std::memset (bytes + position + 813, 0, 68);
    }
}

/** Equal apart from the descriptors' dates and the sectors given. */
::testing::AssertionResult sameVolume (const juce::File& a, const juce::File& b, std::set<size_t> ignoredSectors = {})
{
    auto x = contentOf (a), y = contentOf (b);
    if (x.getSize() != y.getSize())
        return ::testing::AssertionFailure() << "sizes " << x.getSize() << " and " << y.getSize();
    blankDescriptorDates (x);
    blankDescriptorDates (y);

    int differences = 0;
    juce::String first;
    for (size_t i = 0; i < x.getSize(); ++i)
        if (x[i] != y[i] && ignoredSectors.count (i / 2048) == 0 && differences++ < 8)
            first << "byte " << (int) i << " (sector " << (int) (i / 2048) << " offset " << (int) (i % 2048)
                  << "): " << (int) (uint8_t) x[i] << " vs " << (int) (uint8_t) y[i] << "\n";

    if (differences == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " bytes differ\n" << first;
}

/** The MD5 of every file below a folder, sorted: the contents whatever the names. */
juce::StringArray contentDigests (const juce::File& folder)
{
    juce::StringArray digests;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        digests.add (juce::MD5 (entry.getFile()).toHexString());
    digests.sort (false);
    return digests;
}

/** xorriso, told that the image was prepared for a session at `start`, extracts the tree that
    the Joliet names (or, with ecma119, the plain ISO 9660 names) lead to. */
bool extractWithXorriso (const juce::File& image, int start, const juce::File& target, bool plainNames)
{
    juce::StringArray args { "xorriso", "-report_about", "SORRY" };
    if (plainNames)
        args.addArray ({ "-read_fs", "ecma119" });
    args.addArray ({ "-displacement", "-" + juce::String (start), "-indev", image.getFullPathName(), "-osirrox", "on",
                     "-extract", "/", target.getFullPathName() });
    return runTool (args);
}

juce::File copyOf (const juce::File& file, const juce::String& name)
{
    const auto copy = file.getSiblingFile (name);
    file.copyFileTo (copy);
    return copy;
}
} // namespace

TEST (ISOfile, FindsTheVolumeAndWhereItWasMastered)
{
    TemporaryFolder temp;
    makeTree (temp);
    const auto plain = master (temp, "plain.iso", 0);
    const auto moved = master (temp, "moved.iso", 12000);

    EXPECT_EQ (ISOfile (plain).findPrimaryDescriptor(), 32768);
    EXPECT_EQ (ISOfile (plain).masteredStart(), 0);
    EXPECT_EQ (ISOfile (moved).findPrimaryDescriptor(), 32768);
    EXPECT_EQ (ISOfile (moved).masteredStart(), 24576000);

    // The same volume 3 sectors and 16 bytes into a bigger file.
    auto shifted = juce::MemoryBlock (3 * 2048 + 16);
    juce::Random (1).fillBitsRandomly (shifted.getData(), shifted.getSize());
    for (auto* bytes = static_cast<uint8_t*> (shifted.getData());
         bytes < static_cast<uint8_t*> (shifted.getData()) + shifted.getSize() - 6; ++bytes)
        if (bytes[0] == 1)
            bytes[0] = 2; // no stray descriptor in the junk
    shifted.append (contentOf (plain).getData(), plain.getSize());
    const auto inside = temp / "inside.img";
    inside.replaceWithData (shifted.getData(), shifted.getSize());
    EXPECT_EQ (ISOfile (inside).findPrimaryDescriptor(), 3 * 2048 + 16 + 32768);
    EXPECT_EQ (ISOfile (inside).masteredStart(), 0);
}

TEST (ISOfile, RockRidgeVolumesAreFoundToo)
{
    // With Rock Ridge the root's "." entry carries system-use data, so it is longer than the
    // root record in the descriptor; it still has to be recognised.
    TemporaryFolder temp;
    makeTree (temp);
    EXPECT_EQ (ISOfile (master (temp, "rr.iso", 0, { "-R" })).masteredStart(), 0);
    EXPECT_EQ (ISOfile (master (temp, "rr-moved.iso", 12000, { "-R" })).masteredStart(), 24576000);
}

TEST (ISOfile, NoVolumeGivesMinusOne)
{
    TemporaryFolder temp;
    juce::MemoryBlock junk (100000);
    juce::Random (9).fillBitsRandomly (junk.getData(), junk.getSize());
    // "CD001" at a position that is not a multiple of 16 does not count.
    std::memcpy (static_cast<char*> (junk.getData()) + 32768 + 3,
                 "\x01"
                 "CD001",
                 6);
    for (size_t i = 0; i < junk.getSize(); i += 16)
        if (junk[i] == 1)
            junk[i] = 0;
    const auto file = temp / "junk.img";
    file.replaceWithData (junk.getData(), junk.getSize());

    EXPECT_EQ (ISOfile (file).findPrimaryDescriptor(), -1);
    EXPECT_EQ (ISOfile (file).masteredStart(), -1);
    EXPECT_FALSE (ISOfile (file).relocate (-12000 * sector));
    EXPECT_TRUE (contentOf (file) == junk) << "nothing changed";

    EXPECT_EQ (ISOfile (temp / "missing.iso").findPrimaryDescriptor(), -1);
    EXPECT_EQ (ISOfile (temp / "missing.iso").masteredStart(), -1);
}

TEST (ISOfile, RelocationGivesWhatTheMasteringToolMakesForThatStart)
{
    TemporaryFolder temp;
    makeTree (temp);
    const auto plain = master (temp, "plain.iso", 0);
    const auto moved = master (temp, "moved.iso", 12000);

    ASSERT_FALSE (sameVolume (plain, moved));

    const auto forward = copyOf (plain, "forward.iso");
    ASSERT_TRUE (ISOfile (forward).relocate (-12000 * sector));
    EXPECT_TRUE (sameVolume (forward, moved));
    EXPECT_EQ (ISOfile (forward).masteredStart(), 24576000);

    const auto back = copyOf (moved, "back.iso");
    ASSERT_TRUE (ISOfile (back).relocate (12000 * sector));
    EXPECT_TRUE (sameVolume (back, plain));

    // From one session start to another.
    const auto other = master (temp, "other.iso", 31234);
    const auto across = copyOf (moved, "across.iso");
    ASSERT_TRUE (ISOfile (across).relocate ((12000 - 31234) * sector));
    EXPECT_TRUE (sameVolume (across, other));
}

TEST (ISOfile, CopyTakesTheVolumeOutOfALargerFile)
{
    TemporaryFolder temp;
    makeTree (temp);
    const auto plain = master (temp, "plain.iso", 0);
    const auto volume = contentOf (plain);

    juce::MemoryBlock container;
    container.append ("HEAD", 4);
    container.setSize (5 * 2048, true);
    container.append (volume.getData(), volume.getSize());
    container.append ("trailing bytes that are not part of the volume", 46);
    const auto source = temp / "container.img";
    source.replaceWithData (container.getData(), container.getSize());

    const auto destination = temp / "copy.iso";
    destination.replaceWithText ("PREFIX");
    ASSERT_TRUE (ISOfile (source).copyVolumeTo (destination, 5 * 2048));

    auto expected = juce::MemoryBlock ("PREFIX", 6);
    expected.append (volume.getData(), volume.getSize());
    EXPECT_TRUE (contentOf (destination) == expected) << "appended, exactly the volume space size";

    // A source cut short: what there is gets copied.
    const auto truncated = temp / "truncated.img";
    truncated.replaceWithData (volume.getData(), 40 * 2048);
    const auto partial = temp / "partial.iso";
    ASSERT_TRUE (ISOfile (truncated).copyVolumeTo (partial, 0));
    EXPECT_EQ (partial.getSize(), 40 * 2048);

    EXPECT_FALSE (ISOfile (temp / "missing.iso").copyVolumeTo (temp / "x.iso", 0));
}

TEST (ISOfile, BootRecordIsPassedOver)
{
    TemporaryFolder temp;
    makeTree (temp);
    (temp / "tree/boot.img").replaceWithData (juce::MemoryBlock (4 * 2048, true).getData(), 4 * 2048);
    // The boot catalog the mastering tool adds carries the time of mastering in its directory
    // records, which two runs can see a second apart: it is hidden, so that no record names it.
    const juce::StringArray boot { "-b",           "boot.img", "-no-emul-boot", "-boot-load-size", "4",           "-c",
                                   "boot.catalog", "-hide",    "boot.catalog",  "-hide-joliet",    "boot.catalog" };
    const auto plain = master (temp, "plain.iso", 0, boot);
    const auto moved = master (temp, "moved.iso", 12000, boot);

    // Find the boot record (type 0) and the catalog it names.
    const auto before = contentOf (plain);
    const auto* bytes = static_cast<const uint8_t*> (before.getData());
    size_t bootRecord = 0;
    for (size_t s = 17; s < 32 && bootRecord == 0; ++s)
        if (bytes[s * 2048] == 0 && std::memcmp (bytes + s * 2048 + 1, "CD001", 5) == 0)
            bootRecord = s;
    ASSERT_NE (bootRecord, 0u);
    const auto catalog = (size_t) juce::ByteOrder::littleEndianInt (bytes + bootRecord * 2048 + 71);

    const auto relocated = copyOf (plain, "relocated.iso");
    ASSERT_TRUE (ISOfile (relocated).relocate (-12000 * sector));
    const auto after = contentOf (relocated);
    EXPECT_EQ (std::memcmp (static_cast<const uint8_t*> (after.getData()) + bootRecord * 2048,
                            bytes + bootRecord * 2048, 2048),
               0);

    // The mastering tool also moves the boot catalog's pointers, which are not sector
    // numbers of the file system; everything else matches.
    EXPECT_TRUE (sameVolume (relocated, moved, { bootRecord, catalog }));
}

TEST (ISOfile, XorrisoReadsTheRelocatedVolumeAtItsNewStart)
{
    TemporaryFolder temp;
    const auto tree = makeTree (temp);
    const auto plain = master (temp, "plain.iso", 0);
    const auto expected = contentDigests (tree);
    ASSERT_EQ (expected.size(), 82);

    // Not relocated, the volume cannot be read as one that starts at sector 23456.
    EXPECT_FALSE (extractWithXorriso (plain, 23456, temp / "unmoved", false)
                  && contentDigests (temp / "unmoved") == expected);

    const auto relocated = copyOf (plain, "relocated.iso");
    ASSERT_TRUE (ISOfile (relocated).relocate (-23456 * sector));
    EXPECT_EQ (ISOfile (relocated).masteredStart(), 23456 * sector);

    for (auto plainNames : { false, true })
    {
        SCOPED_TRACE (plainNames ? "ISO 9660 names" : "Joliet names");
        const auto target = temp / (plainNames ? "iso9660" : "joliet");
        ASSERT_TRUE (extractWithXorriso (relocated, 23456, target, plainNames));
        EXPECT_EQ (contentDigests (target), expected);
        if (! plainNames)
        {
            EXPECT_EQ (target.getChildFile ("a/b/c/deep.txt").loadFileAsString(), "deep");
        }
    }
}

TEST (ISOfile, RockRidgeSectorNumbersMoveWithTheVolume)
{
    // A Rock Ridge volume keeps sector numbers in its System Use areas too: the root's
    // continuation (CE) and, for a tree deeper than eight levels, the links (CL, PL) between a
    // moved directory and its place in the tree.
    TemporaryFolder temp;
    const auto tree = temp / "tree";
    tree.getChildFile ("sub").createDirectory();
    juce::MemoryBlock data (300 * 1024);
    juce::Random (5).fillBitsRandomly (data.getData(), data.getSize());
    tree.getChildFile ("sub/big.bin").replaceWithData (data.getData(), data.getSize());
    tree.getChildFile ("d1/d2/d3/d4/d5/d6/d7/d8/d9").createDirectory();
    tree.getChildFile ("d1/d2/d3/d4/d5/d6/d7/d8/d9/deep.txt").replaceWithText ("deep");
    const auto expected = contentDigests (tree);

    constexpr int start = 13362;
    const auto plain = master (temp, "plain.iso", 0, { "-R" });
    const auto mastered = master (temp, "mastered.iso", start, { "-R" });
    const auto relocated = copyOf (plain, "relocated.iso");
    ASSERT_TRUE (ISOfile (relocated).relocate (-(juce::int64) start * sector));

    EXPECT_TRUE (sameVolume (relocated, mastered));

    // Where each file's data lies, as xorriso finds it through the Rock Ridge tree and through
    // the Joliet tree of the volume taken to start at `start`.
    const auto sectorsOf = [&] (const juce::File& image, const juce::String& fileSystem) {
        juce::String report;
        runTool ({ "xorriso", "-report_about", "SORRY", "-read_fs", fileSystem, "-displacement",
                   "-" + juce::String (start), "-indev", image.getFullPathName(), "-find", "/", "-exec", "report_lba" },
                 &report);
        juce::StringArray lines;
        lines.addLines (report);
        lines.removeEmptyStrings();

        // "File data lba: 0 , 13416 , 147 , 300000 , '/sub/big.bin'": Joliet keeps the names.
        juce::StringArray files;
        for (auto& line : lines)
            if (line.startsWith ("File data lba:"))
                files.add (line.fromFirstOccurrenceOf (":", false, false).removeCharacters (" "));
        files.sort (false);
        return files;
    };

    const auto rockRidge = sectorsOf (relocated, "any");
    EXPECT_EQ (rockRidge.size(), 2) << rockRidge.joinIntoString ("\n");
    EXPECT_EQ (rockRidge, sectorsOf (relocated, "norock"));
    EXPECT_EQ (rockRidge, sectorsOf (mastered, "any"));

    for (auto* fileSystem : { "any", "norock" })
    {
        SCOPED_TRACE (fileSystem);
        const auto target = temp / fileSystem;
        ASSERT_TRUE (runTool ({ "xorriso", "-report_about", "SORRY", "-read_fs", fileSystem, "-displacement",
                                "-" + juce::String (start), "-indev", relocated.getFullPathName(), "-osirrox", "on",
                                "-extract", "/", target.getFullPathName() }));
        EXPECT_EQ (contentDigests (target), expected);
        EXPECT_EQ (target.getChildFile ("d1/d2/d3/d4/d5/d6/d7/d8/d9/deep.txt").loadFileAsString(), "deep");
    }
}
