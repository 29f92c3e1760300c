#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

/**
    A button of the transport that shows a drawn symbol instead of text: play, pause, previous
    track or next track. Message thread only.
*/
class TransportButton final : public juce::TextButton
{
public:
    enum class SymbolKind
    {
        play = 1,
        pause = 2,
        previous = 3,
        next = 4
    };

    explicit TransportButton (SymbolKind kind);

    /** Changes the symbol (the play button turns into pause while playing); repaint to show it. */
    void setSymbolKind (SymbolKind kind) noexcept { symbolKind = kind; }
    SymbolKind getSymbolKind() const noexcept { return symbolKind; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    SymbolKind symbolKind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportButton)
};

} // namespace vantrell
