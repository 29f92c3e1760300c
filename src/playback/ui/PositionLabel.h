#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/** The large "mm:ss" display of the time inside the current row, drawn as a lit panel with a
    vertical gradient and highlight lines. Message thread only. */
class PositionLabel final : public juce::Label
{
public:
    PositionLabel();

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PositionLabel)
};

} // namespace vantrell
