#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/** The plain window that shows the splash content modally during start-up. Message thread. */
class SplashDialogWindow final : public juce::ResizableWindow
{
public:
    SplashDialogWindow();
    ~SplashDialogWindow() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SplashDialogWindow)
};

} // namespace vantrell
