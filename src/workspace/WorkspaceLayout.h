#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantrell
{

/**
    Where every part of the workspace goes for a given size. The right-hand column keeps its
    place relative to the window, so its tops are given relative to the parent: a menu bar that
    pushes the workspace down by topOffset does not move it. Pure arithmetic, any thread.
*/
struct WorkspaceLayout
{
    /** What the layout depends on besides the size: the workspace's top within its parent and
        the widths of three texts in their fonts. */
    struct Input
    {
        int width = 0;
        int height = 0;
        int topOffset = 0;
        int poweredByTextWidth = 0;
        int infoLinkTextWidth = 0;
        int optionalTextWidth = 0;
    };

    static WorkspaceLayout compute (const Input& input);

    juce::Rectangle<int> startButton, burnButton, uploadButton;
    juce::Rectangle<int> previousButton, playButton, nextButton;
    juce::Rectangle<int> albumTitleEditor, performerEditor, mcnEditor, totalLengthLabel;
    juce::Rectangle<int> positionLabel, positionSlider;
    juce::Rectangle<int> poweredByLabel, infoLink, optionalLabel;
    juce::Rectangle<int> grid;
};

} // namespace vantrell
