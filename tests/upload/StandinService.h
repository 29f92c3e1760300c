#pragma once

#include "support/ExternalTool.h"

#include <juce_core/juce_core.h>

#include <vector>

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

    /** One upload as the FTP server saw it. */
    struct Upload
    {
        juce::String command;     ///< "STOR" or "APPE"
        juce::String path;        ///< the FTP path, e.g. "/incoming/p/IMAGE.DAT"
        juce::int64 offset = 0;   ///< where it started: a STOR's REST position, the size an APPE found
        juce::int64 received = 0; ///< bytes its data connection delivered
        juce::int64 size = 0;     ///< the file's size once the data connection had closed

        /** e.g. "APPE /incoming/p/IMAGE.DAT at 400: 600 received, 1000 stored", for assertions. */
        juce::String toString() const;
    };

    /** Every upload whose data connection has closed, in that order. */
    std::vector<Upload> uploads() const;

    /** The uploads of files with this name, in order. An aborted upload is recorded once the
        server has noticed the closed connection, which can be after the client has gone: this
        waits (at most 20 s) until there are at least `expected` of them. */
    std::vector<Upload> uploadsOf (const juce::String& fileName, size_t expected) const;

private:
    juce::File folder;
    juce::ChildProcess process;
    int httpPort = 0, ftpPort = 0;

    JUCE_DECLARE_NON_COPYABLE (StandinService)
};

/** A project table entry of the stand-in. */
juce::var standinProject (const juce::String& customerId, const juce::String& projectId);

/**
    A port on 127.0.0.1 where a connection is refused. The port stays bound, without listening,
    while the object lives, so that no server of a test running beside this one can take it.
*/
class RefusingLoopbackPort final
{
public:
    RefusingLoopbackPort();
    ~RefusingLoopbackPort();

    int get() const { return port; }

private:
    int handle = -1, port = 0;

    JUCE_DECLARE_NON_COPYABLE (RefusingLoopbackPort)
};

/** Writes a small fileset into folder: IMAGE.DAT of imageBytes random bytes, the control files,
    CDTEXT.BIN, and an MD5-Checksum.md5 made by md5sum over them. */
void makeFileset (const juce::File& folder, int imageBytes);

/** The names of the files that makeFileset writes, in the order the uploader sends them. */
juce::StringArray filesetFileNames();

} // namespace vantrell::test
