#pragma once

#include "core/UserInteraction.h"

#include <iostream>
#include <thread>

namespace vantrell::bench
{

/** What the benchmarks talk through: no windows, every box printed to stderr and answered with
    its first button, every job run on a worker thread without a cancel. */
class HeadlessInteraction final : public UserInteraction
{
public:
    int showMessage (const MessageBox& box) override
    {
        std::cerr << box.title << ": " << box.text << "\n";
        return 0;
    }

    juce::Array<juce::File> chooseFiles (const FileChooserRequest&) override { return {}; }

    bool runJob (const JobWindow&, const std::function<void (JobProgress&)>& job) override
    {
        struct NoProgress final : JobProgress
        {
            bool shouldStop() const override { return false; }
            void setProgress (double) override {}
            void setStatus (const juce::String&) override {}
        } progress;

        std::thread worker ([&] { job (progress); });
        worker.join();
        return true;
    }
};

} // namespace vantrell::bench
