/*
 * Keeps a 0-to-1 slider in step with playback and seeks only when a drag ends. The isDragging
 * flag, set by the slider's drag callbacks, makes setPositionFraction ignore updates meanwhile.
 */
#include "playback/ui/TransportSlider.h"

namespace vantrell
{

TransportSlider::TransportSlider (std::function<void (double)> seek)
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), seekWithinRow (std::move (seek))
{
    setRange (0.0, 1.0, 0.0);
}

void TransportSlider::setPositionFraction (double fraction)
{
    if (! isDragging)
        setValue (fraction, juce::sendNotificationAsync);
}

void TransportSlider::startedDragging() { isDragging = true; }

void TransportSlider::stoppedDragging()
{
    isDragging = false;
    seekWithinRow (getValue());
}

} // namespace vantrell
