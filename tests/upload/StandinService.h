#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace vantrell::test
{

/**
    The stand-in manufacturer service (tools/standin) started on free loopback ports for one
    test, with its own folder for the uploaded files; stopped and removed when it goes.
*/
class StandinService final
{
public:
    struct Options
    {
        juce::var projects;       ///< the project table; empty = the demo table
        juce::String breakUpload; ///< "NAME:BYTES": the first upload of NAME loses its connection
        int readLimit = 0;        ///< bytes a second a data connection receives; 0 = no limit
    };

    explicit StandinService (const Options& options);
    StandinService();
    ~StandinService();

    bool isRunning() const { return httpPort > 0; }

    /** The web server's address, e.g. "http://127.0.0.1:41234". */
    juce::String serverAddress() const { return "http://127.0.0.1:" + juce::String (httpPort); }
    juce::String baseUrl() const;
    int getFtpPort() const { return ftpPort; }

    /** Where the files of an FTP account land. */
    juce::File homeOf (const juce::String& ftpUser) const { return folder.getChildFile ("root/ftp/" + ftpUser); }

private:
    juce::File folder;
    juce::ChildProcess process;
    int httpPort = 0, ftpPort = 0;

    JUCE_DECLARE_NON_COPYABLE (StandinService)
};

/** A project table entry of the stand-in. */
juce::var standinProject (const juce::String& customerId, const juce::String& projectId);

/** A port on 127.0.0.1 where nothing listens. */
int unusedLoopbackPort();

/** Writes a small fileset into folder: IMAGE.DAT of imageBytes random bytes, the control files,
    CDTEXT.BIN, and an MD5-Checksum.md5 made by md5sum over them. */
void makeFileset (const juce::File& folder, int imageBytes);

/** The names of the files that makeFileset writes, in the order the uploader sends them. */
juce::StringArray filesetFileNames();

/** md5sum's digest of a file, as an independent check. */
juce::String md5sumOf (const juce::File& file);

} // namespace vantrell::test

namespace juce
{
/** Lets GoogleTest show transcripts as text. */
inline void PrintTo (const StringArray& lines, std::ostream* out)
{
    *out << "{ \"" << lines.joinIntoString ("\", \"") << "\" }";
}
} // namespace juce
