#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/** The application object. */
class RororApplication final : public juce::JUCEApplication
{
public:
    RororApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    std::unique_ptr<juce::DocumentWindow> mainWindow;
};

} // namespace vantrell
