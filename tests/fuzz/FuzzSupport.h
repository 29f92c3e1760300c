#pragma once

#include "core/UserInteraction.h"

#include <juce_core/juce_core.h>

namespace vantrell::fuzz
{

/** Answers every box with its first button, as a user clicking "OK" would; chooses no files and
    runs no long job. */
class SilentInteraction final : public UserInteraction
{
public:
    int showMessage (const MessageBox&) override { return 0; }
    juce::Array<juce::File> chooseFiles (const FileChooserRequest&) override { return {}; }
    bool runJob (const JobWindow&, const std::function<void (JobProgress&)>&) override { return false; }
};

/** A file the inputs are written to, removed again when the run ends. */
struct RunFile
{
    explicit RunFile (const char* suffix) : file (juce::File::createTempFile (suffix)) {}
    ~RunFile() { file.deleteFile(); }

    const juce::File file;
};

/** A folder the inputs are written into, removed with everything in it when the run ends. */
struct RunFolder
{
    explicit RunFolder (const char* suffix) : folder (juce::File::createTempFile (suffix)) { folder.createDirectory(); }
    ~RunFolder() { folder.deleteRecursively(); }

    const juce::File folder;
};

} // namespace vantrell::fuzz
