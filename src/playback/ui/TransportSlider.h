#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    The position inside the selected row as a slider from 0 to 1. The display moves it while
    playing, except while the customer drags it; letting go seeks there. Message thread only.
*/
class TransportSlider final : public juce::Slider
{
public:
    /** seekWithinRow is called with the slider's value when a drag ends. */
    explicit TransportSlider (std::function<void (double)> seekWithinRow);

    /** Shows a position (0..1) unless the customer is dragging, so the display never fights
        the hand. */
    void setPositionFraction (double fraction);

    void startedDragging() override;
    void stoppedDragging() override;

private:
    std::function<void (double)> seekWithinRow;
    bool isDragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportSlider)
};

} // namespace vantrell
