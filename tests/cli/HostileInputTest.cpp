/*
 * Feeds the command-line tool broken, oversized, mislabelled and hostile inputs, and checks that
 * each is refused with a message naming the problem, status 1 (or 2 for bad arguments), and no
 * output or remote change left behind. The helpers prepare these inputs: headOf truncates a file
 * with head -c, changeFile edits bytes in place, projectWithRow writes a one-track project, and
 * makeToolFileset builds a good fileset with CD-Text for each damage case to copy. HostileServer
 * runs a Python HTTP server on loopback for the upload cases. A StandinService's home folders show
 * what an upload sent.
 */
#include "upload/StandinService.h"

#include "support/AudioFixtures.h"
#include "support/CliRun.h"
#include "support/FileContents.h"
#include "support/FilesetFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantrell::test
{

namespace
{
// Six seconds at 44.1 kHz, which is 450 CD frames of 588 samples.
constexpr juce::int64 sixSeconds = 6 * 44100;

/** The bytes of a file, changed in place by the callback and written back. */
void changeFile (const juce::File& file, const std::function<void (std::string&)>& change)
{
    // Reads the whole file, lets the callback edit the byte string, and fails the test if writing
    // it back fails.
    auto bytes = fileBytes (file);
    change (bytes);
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}

/** The first count bytes of a file, as "head -c" keeps them. */
juce::File headOf (const juce::File& source, juce::int64 count, const juce::File& target)
{
    // The count and paths travel as positional arguments ($1 to $3, with "sh" as $0) rather than
    // being spliced into the script, so spaces or quotes in them need no escaping.
    expectToolSucceeds ({ "/bin/sh", "-c", "head -c \"$1\" \"$2\" > \"$3\"", "sh", juce::String (count),
                          source.getFullPathName(), target.getFullPathName() });
    return target;
}

/** A project file with row 0 and one audio row, written beside its audio. */
juce::File projectWithRow (const juce::File& folder, const juce::String& fileName, int length, int fileOffset = 0)
{
    // Row 0 holds only its 150-frame length. The audio row names its file relative to the
    // project's own folder. The file name is pasted into the JSON as is, so it must need no
    // escaping.
    const auto file = folder / "disc.json";
    file.replaceWithText ("{ \"rows\": [ { \"length\": 150 }, { \"track\": 1, \"index\": 1, \"length\": "
                          + juce::String (length) + ", \"fileOffset\": " + juce::String (fileOffset)
                          + ", \"folder\": \".\", \"fileName\": \"" + fileName + "\" } ] }");
    return file;
}

/** A fileset as the tool writes it, with CD-Text (the titles from the file names). */
juce::File makeToolFileset (const TemporaryFolder& tmp, const juce::String& name)
{
    const auto tone = makeCDTone (tmp / (name + "-tone.wav"), sixSeconds);
    const auto out = tmp / name;
    const auto made =
        runCli ({ "make", "--titles-from-names", "--out", out.getFullPathName(), tone.getFullPathName() });
    EXPECT_EQ (made.status, 0) << made.err;
    return out;
}

/** A web server on loopback that answers every request the same hostile way. */
class HostileServer final
{
public:
    // Starts python3 with the script and reads its first stdout line: the port the OS chose for
    // port 0. If python3 does not start, or exits before printing, port stays 0, which each test
    // checks before use.
    explicit HostileServer (const juce::String& mode)
    {
        // In status500 mode every GET gets an HTML error page. Any other mode sends "<string>"
        // plus 64 MiB of spaces, gzip-compressed at level 1: small on the wire, huge once
        // inflated. log_message is silenced so only the port line reaches stdout.
        const juce::String script = "import gzip, http.server, sys\n"
                                    "mode = sys.argv[1]\n"
                                    "class Handler (http.server.BaseHTTPRequestHandler):\n"
                                    "    def do_GET (self):\n"
                                    "        if mode == 'status500':\n"
                                    "            body = b'<html><body>Internal Server Error</body></html>'\n"
                                    "            self.send_response (500)\n"
                                    "        else:\n"
                                    "            body = gzip.compress (b'<string>' + b' ' * (64 << 20), 1)\n"
                                    "            self.send_response (200)\n"
                                    "            self.send_header ('Content-Encoding', 'gzip')\n"
                                    "        self.send_header ('Content-Length', str (len (body)))\n"
                                    "        self.end_headers()\n"
                                    "        self.wfile.write (body)\n"
                                    "    def log_message (self, *args):\n"
                                    "        pass\n"
                                    "server = http.server.HTTPServer (('127.0.0.1', 0), Handler)\n"
                                    "print (server.server_address[1], flush=True)\n"
                                    "server.serve_forever()\n";

        if (! process.start (juce::StringArray { "python3", "-c", script, mode }, juce::ChildProcess::wantStdOut))
            return;

        juce::String line;

        // Reads one byte at a time up to the first newline, so nothing past the port line is
        // waited for. If the process ends, the read returns 0 and the loop stops.
        for (char c = 0; process.readProcessOutput (&c, 1) == 1 && c != '\n';)
            line += c;

        port = line.getIntValue();
    }

    juce::String address() const { return "http://127.0.0.1:" + juce::String (port); }

    int port = 0;

private:
    juce::ChildProcess process;
};
} // namespace

TEST (HostileInput, MakeWritesExactlyTheAudioAskedForOrNothing)
{
    TemporaryFolder tmp;
    const auto audio = tmp / "audio";
    audio.createDirectory();
    // half.wav, header-only.wav (just the 44-byte header) and half.flac keep headers that promise
    // six seconds of audio over less data.
    const auto full = makeCDTone (audio / "full.wav", sixSeconds);
    const auto fullBytes = full.getSize();
    const auto flac = makeTone (audio / "full.flac", sixSeconds, "-r 44100 -c 2 -b 16");
    headOf (full, fullBytes / 2, audio / "half.wav");
    headOf (full, 44, audio / "header-only.wav");
    headOf (flac, flac.getSize() / 2, audio / "half.flac");

    // A header that claims 2 GB over 176 KB of data.
    headOf (full, 44 + 176400, audio / "lying.wav");
    // Bytes 40 to 43 of a 44-byte WAV header hold the data size, little-endian. 0x80000000 there
    // gives the 2 GB claim, while only 176400 bytes follow, one second of 16-bit stereo.
    changeFile (audio / "lying.wav", [] (std::string& bytes) { std::memcpy (&bytes[40], "\x00\x00\x00\x80", 4); });

    // Each file here breaks one rule: a 48 kHz rate, six channels, float samples, no content at
    // all, text instead of audio, or a folder instead of a file.
    makeTone (audio / "r48.wav", 6 * 48000, "-r 48000 -c 2 -b 16");
    makeTone (audio / "six.wav", sixSeconds, "-r 44100 -c 6 -b 16");
    makeTone (audio / "float.wav", sixSeconds, "-r 44100 -c 2 -b 32 -e floating-point");
    (audio / "empty.wav").create();
    (audio / "notes.wav").replaceWithText (juce::String::repeatedString ("not audio at all\n", 100000));
    (audio / "probe").createDirectory();

    // The expected text when a file stops short of its header. The time is where the header says
    // the audio ends, 00:06:00 for six seconds.
    const auto ends = [] (const char* name, const char* time) {
        return juce::String ("Error\nError opening file ") + name
               + ": it holds less audio than its header says and ends before " + time + ".\n";
    };
    // Project errors name the project path and the failing row. rows[1] is the audio row that
    // projectWithRow writes.
    const auto projectError = [&audio] (const juce::String& text) {
        return "Error!\nThe project file " + (audio / "disc.json").getFullPathName()
               + " can't be used: rows[1]: " + text + "\n";
    };

    // Each case builds its input only when the loop calls it. Every projectWithRow overwrites the
    // same disc.json, so this order makes each run read its own row.
    const struct
    {
        const char* name;
        std::function<juce::StringArray()> input; ///< the arguments after "make --out DIR"
        juce::String message;
    } cases[] = {
        { "WAV cut short", [&] { return juce::StringArray { (audio / "half.wav").getFullPathName() }; },
          ends ("half.wav", "00:06:00") },
        { "header only", [&] { return juce::StringArray { (audio / "header-only.wav").getFullPathName() }; },
          ends ("header-only.wav", "00:06:00") },
        { "FLAC cut short", [&] { return juce::StringArray { (audio / "half.flac").getFullPathName() }; },
          ends ("half.flac", "00:06:00") },
        { "header claims 2 GB",
          [&] {
              return juce::StringArray { "--project", projectWithRow (audio, "lying.wav", 450).getFullPathName() };
          },
          projectError ("Error opening file lying.wav: it holds less audio than its header says and ends before "
                        "00:06:00.") },
        { "missing file among good ones",
          [&] {
              return juce::StringArray { full.getFullPathName(), (audio / "missing.wav").getFullPathName() };
          },
          "Error!\nFile not found: missing.wav.\n" },
        { "a folder as audio file", [&] { return juce::StringArray { (audio / "probe").getFullPathName() }; },
          "Error!\n" + (audio / "probe").getFullPathName() + " is a folder, not an audio file.\n" },
        { "project row at 48 kHz",
          [&] {
              return juce::StringArray { "--project", projectWithRow (audio, "r48.wav", 450).getFullPathName() };
          },
          projectError ("Error opening file r48.wav: its sample rate is 48000 Hz, a CD takes 44100 Hz only.") },
        { "project row with 6 channels",
          [&] {
              return juce::StringArray { "--project", projectWithRow (audio, "six.wav", 450).getFullPathName() };
          },
          projectError ("Error opening file six.wav: it has 6 channels, a CD takes one or two.") },
        { "project row of float samples",
          [&] {
              return juce::StringArray { "--project", projectWithRow (audio, "float.wav", 450).getFullPathName() };
          },
          projectError ("Error opening file float.wav: it holds floating-point samples, a CD takes integer samples "
                        "only.") },
        { "project row of an empty file",
          [&] {
              return juce::StringArray { "--project", projectWithRow (audio, "empty.wav", 450).getFullPathName() };
          },
          projectError ("Error opening file empty.wav: it is not a valid wave file.") },
        { "project row of text",
          [&] {
              return juce::StringArray { "--project", projectWithRow (audio, "notes.wav", 450).getFullPathName() };
          },
          projectError ("Error opening file notes.wav: it is not a valid wave file.") },
        { "project row longer than its file",
          [&] {
              // 451 frames asks for one frame past the 450 in full.wav, reported as 00:06:01.
              return juce::StringArray { "--project", projectWithRow (audio, "full.wav", 451).getFullPathName() };
          },
          projectError ("Error opening file full.wav: it ends at 00:06:00, before the audio its row asks for ends "
                        "(00:06:01).") },
        { "project row offset beyond its file",
          [&] {
              // Offset 200 plus length 300 ends at frame 500, which is 6 seconds and 50 frames,
              // 00:06:50.
              return juce::StringArray { "--project", projectWithRow (audio, "full.wav", 300, 200).getFullPathName() };
          },
          projectError ("Error opening file full.wav: it ends at 00:06:00, before the audio its row asks for ends "
                        "(00:06:50).") },
        { "length that overflows",
          [&] {
              // 2147483647, the largest int, is out of range. The top of the range, 449999, is
              // 99:59:74 in frames: 99×4500 + 59×75 + 74.
              return juce::StringArray { "--project",
                                         projectWithRow (audio, "full.wav", 2147483647).getFullPathName() };
          },
          "is malformed: \"rows[1].length\" must lie between 0 and 449999, not 2147483647.\n" },
        { "a 100-minute disc",
          [&] {
              // 449900 frames alone lie in range, but row 0's 150 frames bring the total to
              // 450050, past 449999.
              return juce::StringArray { "--project", projectWithRow (audio, "full.wav", 449900).getFullPathName(),
                                         "--yes" };
          },
          "is malformed: the rows and gaps add up to more than 99:59:74, the longest time a disc can describe.\n" },
        { "project nested 200,000 levels deep",
          [&] {
              // 200,000 opening brackets and nothing else. The expected message names the nesting
              // depth as the reason.
              const auto deep = audio / "deep.json";
              deep.replaceWithText (juce::String::repeatedString ("[", 200000));
              return juce::StringArray { "--project", deep.getFullPathName() };
          },
          " is not valid JSON: it is nested too deeply\n" },
        { "project file that is a FIFO",
          [&] {
              // A FIFO with no writer. Opening it for reading would wait for one, so the expected
              // outcome is a refusal as not a regular file.
              const auto fifo = audio / "fifo.json";
              ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
              return juce::StringArray { "--project", fifo.getFullPathName() };
          },
          "fifo.json is not a regular file.\n" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets an empty parent folder, so entriesOf can show that make left neither the
        // out folder nor anything beside it.
        const auto parent = tmp / (juce::String ("run-") + c.name).replace (" ", "-");
        parent.createDirectory();
        const auto out = parent / "out";
        auto args = juce::StringArray { "make", "--out", out.getFullPathName() };
        args.addArray (c.input());

        const auto run = runCli (args);
        EXPECT_EQ (run.status, 1);
        EXPECT_TRUE (run.err.contains (c.message)) << run.err;
        EXPECT_FALSE (run.err.contains ("Song Order")) << "the window's hints stay in the window";
        EXPECT_EQ (entriesOf (parent), juce::StringArray()) << "nothing is left behind";
    }

    // The same folder takes the fileset once the sources are sound; a 16-bit FLAC arrives bit-exact.
    const auto out = tmp / "good";
    // A sound 16-bit FLAC then succeeds. Without titles it writes exactly the five fileset files
    // and no CDTEXT.BIN.
    const auto run = runCli ({ "make", "--out", out.getFullPathName(), flac.getFullPathName() });
    ASSERT_EQ (run.status, 0) << run.err;
    EXPECT_EQ (fileNames (out), juce::StringArray ({ "DDPID", "DDPMS", "IMAGE.DAT", "MD5-Checksum.md5", "PQDESCR" }));

    struct stat info;
    ASSERT_EQ (::stat (out.getFullPathName().toRawUTF8(), &info), 0);
    // umask can be read only by setting it, so it is set to 0 and put straight back. The folder's
    // mode must be 0777 less that mask.
    const auto mask = ::umask (0);
    ::umask (mask);
    EXPECT_EQ (info.st_mode & 0777, 0777 & ~mask) << "the folder is not left private";
    // An entry after the first whose name begins with a dot would show as ",." in the joined list,
    // and none may remain in tmp.
    EXPECT_EQ (entriesOf (tmp.get()).joinIntoString (",").indexOf (",."), -1) << "the folder written beside it is gone";
}

TEST (HostileInput, VerifyAndInfoFailOnDamagedFilesets)
{
    TemporaryFolder tmp;
    const auto original = makeToolFileset (tmp, "original");
    // The undamaged fileset must verify first, so each failure below comes from its damage alone.
    ASSERT_EQ (runCli ({ "verify", original.getFullPathName() }).status, 0);

    // PQDESCR is read as 64-byte entries. As the expected messages show, an entry's time has its
    // seconds at byte 12 and its frames at byte 14.
    const auto pqEntry = [] (std::string& bytes, int k) -> char* { return &bytes[(size_t) k * 64]; };
    // Removes every line for name in md5sum's binary form "hash *name". It walks backwards so a
    // removal never skips the next line, then rewrites the list with CRLF endings.
    const auto dropLine = [] (const juce::File& list, const juce::String& name) {
        juce::StringArray lines;
        lines.addLines (list.loadFileAsString());
        lines.removeEmptyStrings();

        for (int i = lines.size(); --i >= 0;)
            if (lines[i].endsWith ("*" + name))
                lines.remove (i);

        list.replaceWithText (lines.joinIntoString ("\r\n") + "\r\n");
    };

    const struct
    {
        const char* name;
        std::function<void (const juce::File&)> damage;
        juce::String message;
        bool infoFails; ///< the reader itself refuses it (not only the checksums)
    } cases[] = {
        { "image cut to 1000 bytes, its checksum line gone",
          [&] (const juce::File& f) {
              // The image is cut to 1000 bytes and its checksum line dropped. Only the length
              // check against DDPMS is left to catch it, and info still reads the fileset.
              headOf (f / "IMAGE.DAT", 1000, f / "cut");
              (f / "cut").moveFileTo (f / "IMAGE.DAT");
              dropLine (f / "MD5-Checksum.md5", "IMAGE.DAT");
          },
          "Warning!\nFile IMAGE.DAT has a different length than as specified in the DDPMS file.\n", false },
        { "checksum line of the image gone",
          [&] (const juce::File& f) { dropLine (f / "MD5-Checksum.md5", "IMAGE.DAT"); },
          "Error!\nMD5-Checksum.md5 holds no checksum for IMAGE.DAT.\n", false },
        { "PQ entries out of order",
          [&] (const juce::File& f) {
              // Swaps the 64 bytes of entries 2 and 3 (indices 1 and 2), so entry 3 now holds
              // 00:00:00 after entry 2's 00:02:00.
              changeFile (f / "PQDESCR",
                          [&] (std::string& b) { std::swap_ranges (pqEntry (b, 1), pqEntry (b, 2), pqEntry (b, 2)); });
          },
          "Error!\nEntry 3 of the PQ descriptor file PQDESCR has the time 00:00:00, which lies before the time "
          "00:02:00 of the entry before it.\n",
          true },
        { "time with a non-digit",
          [&] (const juce::File& f) { changeFile (f / "PQDESCR", [&] (std::string& b) { pqEntry (b, 1)[12] = 'x'; }); },
          "Error!\nEntry 2 of the PQ descriptor file PQDESCR has the time \"00:x0:00\", which is not a valid mm:ss:ff "
          "time.\n",
          true },
        { "seconds 60",
          [&] (const juce::File& f) {
              // Seconds 60 here and frames 75 below are each one past the largest valid value, 59
              // and 74 at 75 frames per second.
              changeFile (f / "PQDESCR", [&] (std::string& b) { std::memcpy (pqEntry (b, 2) + 12, "60", 2); });
          },
          "Error!\nEntry 3 of the PQ descriptor file PQDESCR has the time \"00:60:00\", which is not a valid "
          "mm:ss:ff time.\n",
          true },
        { "frames 75",
          [&] (const juce::File& f) {
              changeFile (f / "PQDESCR", [&] (std::string& b) { std::memcpy (pqEntry (b, 2) + 14, "75", 2); });
          },
          "Error!\nEntry 3 of the PQ descriptor file PQDESCR has the time \"00:02:75\", which is not a valid "
          "mm:ss:ff time.\n",
          true },
        { "garbage CD-Text",
          [&] (const juce::File& f) {
              // Every byte is 0x07, so the very first pack header is already wrong.
              changeFile (f / "CDTEXT.BIN", [] (std::string& b) { std::fill (b.begin(), b.end(), '\x07'); });
          },
          "Error!\nInvalid first header in CD-Text file, should be 0x80.\n", true },
        { "PQ descriptor linked to /dev/zero",
          [&] (const juce::File& f) {
              (f / "PQDESCR").deleteFile();
              // A link to an endless device must be refused as not a regular file rather than
              // read.
              juce::File ("/dev/zero").createSymbolicLink (f / "PQDESCR", true);
          },
          "Error!\nPQDESCR is not a regular file.\n", true },
        { "identifier that is a FIFO",
          [&] (const juce::File& f) {
              (f / "DDPID").deleteFile();
              ::mkfifo ((f / "DDPID").getFullPathName().toRawUTF8(), 0600);
          },
          "Error!\nDDPID is not a regular file.\n", true },
        { "map naming ?MAGE.DAT",
          [&] (const juce::File& f) {
              // Changes the first IMAGE.DAT in the map to ?MAGE.DAT, a name that is refused as an
              // image file.
              changeFile (f / "DDPMS", [] (std::string& b) {
                  const auto at = b.find ("IMAGE.DAT");
                  b[at] = '?';
              });
          },
          "Error!\nInvalid or non-existing image file ?MAGE.DAT.\n", true },
        { "escape sequence as a map sub-code",
          [&] (const juce::File& f) {
              changeFile (f / "DDPMS", [] (std::string& b) {
                  // Overwrites 7 of the 8 bytes of "PQ DESCR" with a clear-screen and cursor-home
                  // escape sequence. The message must show it escaped as \x1B, followed by the
                  // leftover R.
                  const auto at = b.find ("PQ DESCR");
                  std::memcpy (&b[at], "\x1b[2J\x1b[H", 7);
              });
          },
          "Error!\nInvalid SUB identifier \\x1B[2J\\x1B[HR in DDPMS file.\n", true },
        { "checksum list naming *",
          [&] (const juce::File& f) {
              (f / "MD5-Checksum.md5").appendText ("d41d8cd98f00b204e9800998ecf8427e *\x1b[2J*\r\n");
          },
          "Error!\nFile not found: \\x1B[2J*.\n", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto copy = tmp / (juce::String ("copy-") + c.name).replace (" ", "-");
        // Every case damages its own copy of the original, so one case's damage never reaches
        // another.
        ASSERT_TRUE (original.copyDirectoryTo (copy));
        c.damage (copy);

        const auto verified = runCli ({ "verify", copy.getFullPathName() });
        EXPECT_EQ (verified.status, 1);
        EXPECT_TRUE (verified.err.contains (c.message)) << verified.err;
        // Escape bytes read from the damaged files may reach stderr only in escaped form.
        EXPECT_FALSE (verified.err.containsChar (0x1b)) << "no escape sequence reaches the terminal";

        const auto info = runCli ({ "info", copy.getFullPathName() });
        // info fails only where the reader itself refuses the fileset. Damage seen only by the
        // checksums leaves its status at 0.
        EXPECT_EQ (info.status, c.infoFails ? 1 : 0) << info.err;
        EXPECT_FALSE (info.out.contains (":-")) << "no negative times: " << info.out;
    }
}

TEST (HostileInput, ArgumentsAreUTF8AndMessagesNameWhatTheyAreAbout)
{
    TemporaryFolder tmp;
    // The WAV's name and the output folder both hold non-ASCII UTF-8 letters. The title taken from
    // the file name must come back unchanged in info.
    const auto tone = makeCDTone (tmp / juce::CharPointer_UTF8 ("T\xc3\xaftle \xc3\xbcn\xc3\xb6.wav"), sixSeconds);
    const auto out = tmp / juce::CharPointer_UTF8 ("Ausgabe-\xc3\xbc");

    const auto made =
        runCli ({ "make", "--titles-from-names", "--out", out.getFullPathName(), tone.getFullPathName() });
    ASSERT_EQ (made.status, 0) << made.err;
    EXPECT_TRUE (out.isDirectory());

    const auto info = runCli ({ "info", out.getFullPathName() });
    ASSERT_EQ (info.status, 0) << info.err;
    EXPECT_TRUE (info.out.contains (juce::CharPointer_UTF8 ("title=\"T\xc3\xaftle \xc3\xbcn\xc3\xb6\""))) << info.out;

    const auto plainFile = tmp / "plain.txt";
    plainFile.replaceWithText ("x");

    const struct
    {
        juce::StringArray args;
        int status;
        juce::String message;
    } cases[] = {
        { { "info", (tmp / "nowhere").getFullPathName() },
          1,
          "Error!\nThe folder " + (tmp / "nowhere").getFullPathName() + " does not exist.\n" },
        { { "verify", plainFile.getFullPathName() },
          1,
          "Error!\n" + plainFile.getFullPathName() + " is not a folder.\n" },
        { { "make", "--pause-seconds", "1.2.3", "--out", (tmp / "x").getFullPathName(), tone.getFullPathName() },
          2,
          "--pause-seconds needs a number of seconds from 0 to 3600, not \"1.2.3\"." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runCli (c.args);
        EXPECT_EQ (run.status, c.status);
        EXPECT_TRUE (run.err.contains (c.message)) << run.err;
    }

    EXPECT_FALSE ((tmp / "x").exists());

    // Bytes that are not UTF-8 are refused rather than taken as some other text.
    juce::ChildProcess notUtf8;
    // printf '\377' yields the byte 0xFF, which never occurs in UTF-8. The shell passes it as the
    // tool's second argument and merges stderr into stdout, and the tool must exit with status 2.
    ASSERT_TRUE (notUtf8.start (
        juce::StringArray { "/bin/sh", "-c", "exec \"$0\" info \"$(printf '\\377')\" 2>&1", VANTRELL_CLI }));
    EXPECT_TRUE (notUtf8.readAllProcessOutput().endsWith ("vantrell: argument 2 is not valid UTF-8 text.\n"));
    EXPECT_TRUE (notUtf8.waitForProcessToFinish (60000));
    EXPECT_EQ (notUtf8.getExitCode(), 2u);
}

TEST (HostileInput, UploadSendsOnlyAVerifiedFilesetAndDeletesNothingBefore)
{
    StandinService service;
    ASSERT_TRUE (service.isRunning());
    TemporaryFolder tmp;
    const auto fileset = makeToolFileset (tmp, "fileset");
    // A DDPID placed in the remote folder beforehand shows whether a failed upload deleted or
    // added anything.
    const auto remote = service.homeOf ("demo").getChildFile ("incoming/Q-2002");
    ASSERT_TRUE (remote.createDirectory());
    ASSERT_TRUE (remote.getChildFile ("DDPID").replaceWithText ("an earlier upload"));

    // The project is given as " q-2002 ", padded and lower-case, yet the upload lands in
    // incoming/Q-2002 under the home of demo, for customer demo-1001.
    const auto upload = [&] (const juce::File& folder, const juce::String& serviceAddress) {
        return runCli ({ "upload", folder.getFullPathName(), "--customer", "demo-1001", "--project", " q-2002 ",
                         "--service-url", serviceAddress });
    };

    const struct
    {
        const char* name;
        std::function<juce::File()> folder;
        juce::String message;
    } cases[] = {
        { "empty folder",
          [&] {
              (tmp / "empty").createDirectory();
              return tmp / "empty";
          },
          "Error!\nFile not found: DDPID.\n" },
        { "image linked to /etc/passwd",
          [&] {
              const auto copy = tmp / "linked";
              fileset.copyDirectoryTo (copy);
              (copy / "IMAGE.DAT").deleteFile();
              // /etc/passwd differs in length from the image that DDPMS describes, so verification
              // fails before anything is sent.
              juce::File ("/etc/passwd").createSymbolicLink (copy / "IMAGE.DAT", true);
              return copy;
          },
          "Warning!\nFile IMAGE.DAT has a different length than as specified in the DDPMS file.\n" },
        { "image linked to an identical copy",
          [&] {
              // The content here would verify, but it is reached through a link, so it is still
              // refused.
              const auto copy = tmp / "linked-copy";
              fileset.copyDirectoryTo (copy);
              (copy / "IMAGE.DAT").moveFileTo (tmp / "elsewhere.dat");
              (tmp / "elsewhere.dat").createSymbolicLink (copy / "IMAGE.DAT", true);
              return copy;
          },
          "Error!\nIMAGE.DAT is a link or not a regular file; only the fileset's own files are sent.\n" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto run = upload (c.folder(), service.serverAddress());
        EXPECT_EQ (run.status, 1);
        EXPECT_TRUE (run.err.contains (c.message)) << run.err;
        EXPECT_EQ (remote.getChildFile ("DDPID").loadFileAsString(), "an earlier upload") << "nothing was deleted";
        EXPECT_EQ (entriesOf (remote), juce::StringArray ({ "DDPID" })) << "nothing was sent";
    }

    // Hostile servers: an error page, and a reply that inflates to 64 MB.
    for (auto [mode, message] :
         { std::pair<const char*, const char*> {
               "status500", "Error!\nThe web service answered with HTTP status 500 instead of a reply.\n" },
           { "gzipBomb", "Error!\nThe server's reply is larger than 1 MB; it is not an answer of the web "
                         "service.\n" } })
    {
        SCOPED_TRACE (mode);
        // Each mode gets a fresh server. The gzip reply must be refused once it passes 1 MB,
        // instead of being read in full.
        HostileServer server (mode);
        ASSERT_GT (server.port, 0);
        const auto run = upload (fileset, server.address());
        EXPECT_EQ (run.status, 1);
        EXPECT_TRUE (run.err.contains (message)) << run.err;
    }

    // A stray file and a sub-folder stay at home; the identifiers are taken as the window takes them.
    fileset.getChildFile ("stray.txt").replaceWithText ("notes");
    fileset.getChildFile ("sub/inner.txt").create();
    // Only a verified fileset changes the remote, which ends with the six fileset files.
    // CDTEXT.BIN is among them because makeToolFileset takes titles from the file names.
    const auto run = upload (fileset, service.serverAddress());
    ASSERT_EQ (run.status, 0) << run.err;
    EXPECT_EQ (entriesOf (remote),
               juce::StringArray ({ "CDTEXT.BIN", "DDPID", "DDPMS", "IMAGE.DAT", "MD5-Checksum.md5", "PQDESCR" }));
}

} // namespace vantrell::test
