/*
 * Implements "render". parse checks the arguments and prints its own usage errors. run loads the
 * project and builds the playback timeline into a MultipleAudioTransportSource. render then runs
 * as a cancellable job: it pulls blocks from a TimelineRenderer, converts them to 16-bit steps and
 * writes them to a WAV writer on a temporary file. The temporary file replaces the target only
 * when the whole timeline was written and the writer was closed.
 */
#include "cli/CliCommand.h"
#include "cli/TerminalInteraction.h"
#include "playback/TimelineLoader.h"
#include "playback/TimelineRenderer.h"
#include "project/ProjectFile.h"

#include <iostream>

namespace vantrell::cli
{

namespace
{
struct RenderOptions
{
    juce::File projectFile, out;
    double rate = cd::sampleRate;
    int blockSize = 512;
};

// Prints the message and a pointer to the help, then returns 2, the usage-error status, so parse
// can return the result directly.
int usageError (const juce::String& text)
{
    std::cerr << "vantrell render: " << text << "\nTry \"vantrell render --help\".\n";
    return 2;
}

/** Parses the arguments; returns 0 when they are usable, else the exit status after a message. */
int parse (const juce::StringArray& args, RenderOptions& options)
{
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // Every accepted argument is an option that takes a value. Anything else, with or without
        // a dash, is refused.
        if (arg != "--project" && arg != "--out" && arg != "--rate" && arg != "--block")
            return usageError (arg.startsWith ("-") ? "unknown option " + arg + "."
                                                    : "unexpected argument " + arg + ".");

        if (i + 1 >= args.size())
            return usageError (arg + " needs a value.");

        // Values are trimmed, so " 512 " is accepted as 512.
        const auto value = args[++i].trim();

        if (arg == "--project")
        {
            options.projectFile = workingFolder.getChildFile (value);
        }
        else if (arg == "--out")
        {
            options.out = workingFolder.getChildFile (value);
        }
        else if (arg == "--rate")
        {
            // At most six digits keeps getIntValue within int before the range test. For example,
            // "96000" passes, while "4000" (too low) and "44.1" (not digits) fail.
            if (! value.containsOnly ("0123456789") || value.length() > 6 || value.getIntValue() < 8000
                || value.getIntValue() > 384000)
                return usageError ("--rate needs a sample rate from 8000 to 384000 Hz, not \"" + value + "\".");

            options.rate = value.getIntValue();
        }
        else
        {
            // At most five digits; 65536 is the largest value accepted, and 0 is refused by the
            // lower bound.
            if (! value.containsOnly ("0123456789") || value.length() > 5 || value.getIntValue() < 1
                || value.getIntValue() > 65536)
                return usageError ("--block needs a block size from 1 to 65536 frames, not \"" + value + "\".");

            options.blockSize = value.getIntValue();
        }
    }

    if (options.projectFile == juce::File())
        return usageError ("--project FILE is required.");

    if (options.out == juce::File())
        return usageError ("--out FILE.wav is required.");

    return 0;
}

/** Renders the timeline into writer; false with error set when it could not. */
bool render (MultipleAudioTransportSource& transport, const RenderOptions& options, juce::AudioFormatWriter& writer,
             JobProgress& progress, juce::String& error)
{
    TimelineRenderer renderer (transport, options.rate, options.blockSize);
    // Each buffer holds one block of blockSize frames, the converted samples for its channel.
    juce::HeapBlock<int> left ((size_t) options.blockSize), right ((size_t) options.blockSize);

    // Stops early only when Ctrl-C is pressed during the job; that case falls through to return
    // false.
    while (! progress.shouldStop())
    {
        const auto frames = renderer.renderNextBlock();

        // A frame count of 0 marks the end of the timeline; a negative count means reading the
        // sources timed out.
        if (frames == 0)
            return true;

        if (frames < 0)
        {
            error = "Reading the audio files took too long.";
            return false;
        }

        const auto& block = renderer.getBlock();
        toSixteenBitSteps (block.getReadPointer (0), left, frames);
        toSixteenBitSteps (block.getReadPointer (1), right, frames);
        // writer.write takes a null-terminated array of channel pointers, here left then right.
        const int* channels[] = { left.get(), right.get(), nullptr };

        if (! writer.write (channels, frames))
        {
            error = "Error writing " + options.out.getFullPathName() + ".";
            return false;
        }

        // jmax keeps the divisor at least 1, so an empty timeline does not divide by zero.
        progress.setProgress ((double) renderer.getFramesDone()
                              / (double) juce::jmax ((juce::int64) 1, renderer.getTotalFrames()));
    }

    // Reached only after a stop request, so a cancelled render counts as a failure.
    return false;
}

int run (const juce::StringArray& args)
{
    RenderOptions options;

    if (const auto status = parse (args, options); status != 0)
        return status;

    TerminalInteraction ui (TerminalInteraction::answerQuestions (false));
    CDItem project;
    project.reset();
    juce::String error;

    if (! projectFile::load (options.projectFile, project, error))
    {
        showError (ui, error);
        return 1;
    }

    MultipleAudioTransportSource transport;
    const auto loaded = loadTimeline (transport, project, nullptr, ui);

    // A timeline that did not load completely ends the run. A listed problem also stops it, so the
    // render never plays an incomplete disc.
    if (! loaded.complete)
        return 1;

    if (! loaded.problems.isEmpty())
    {
        showError (ui, loaded.problems.joinIntoString ("\n"));
        return 1;
    }

    // Written beside the target and moved into place only when complete, so a failed render
    // never leaves a partial file under the asked-for name.
    juce::TemporaryFile temporary (options.out);
    std::unique_ptr<juce::AudioFormatWriter> writer;

    // The stream is handed to the writer only if the writer was created. Otherwise the unique_ptr
    // still owns the stream and deletes it.
    if (auto stream = temporary.getFile().createOutputStream())
        if (auto* created = juce::WavAudioFormat().createWriterFor (stream.get(), options.rate, 2, 16, {}, 0))
        {
            stream.release(); // the writer owns it now
            writer.reset (created);
        }

    if (writer == nullptr)
    {
        showError (ui, "Could not create the file " + options.out.getFullPathName() + ".");
        return 1;
    }

    auto rendered = false;
    // The job runs on runJob's worker thread. rendered and error are read here only after runJob
    // returns, by which time the worker has been joined.
    const auto finished =
        ui.runJob ({ "Rendering...", "Rendering " + options.out.getFileName() + "...", true, 10000 },
                   [&] (JobProgress& progress) { rendered = render (transport, options, *writer, progress, error); });

    // runJob returns false when Ctrl-C interrupted the job.
    if (! finished)
        return 1;

    // The header's sizes are written when the writer closes.
    writer = nullptr;

    // On any failure the target is left untouched, and the TemporaryFile removes its own file when
    // run returns.
    if (! rendered || ! temporary.overwriteTargetFileWithTemporary())
    {
        showError (ui, rendered ? "Could not write the file " + options.out.getFullPathName() + "." : error);
        return 1;
    }

    std::cout << "Wrote " << options.out.getFullPathName() << ": " << project.endMarker->start.toString() << " at "
              << options.rate << " Hz\n";
    return 0;
}

// Registered without an argument-check function of its own.
const CliCommand command {
    "render", "play a project's disc offline into a WAV file, as the application plays it",
    "Usage: vantrell render --project FILE --out FILE.wav [--rate R] [--block N]\n"
    "\n"
    "Builds the application's playback timeline from the project (every pause, index offset and\n"
    "join as on the disc, sources deeper than 16 bits dithered as in the image), plays it from\n"
    "start to end as an audio device would and writes what it hears as a 16-bit stereo WAV file.\n"
    "\n"
    "  --project FILE   the disc as a JSON project file\n"
    "  --out FILE.wav   the file to write; replaced only when the render succeeds\n"
    "  --rate R         the output's sample rate in Hz (default 44100; others are resampled)\n"
    "  --block N        frames per block pulled from the player (default 512)\n"
    "\n"
    "Exit status 0 only when the whole timeline was rendered and written.\n",
    run
};

const CliCommand::Registration registration (command);
} // namespace

} // namespace vantrell::cli
