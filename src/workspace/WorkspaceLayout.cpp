/*
 * Computes fixed pixel rectangles for every workspace control from the window size and three
 * measured text widths. The right-hand column sits 150 pixels in from the right edge with its tops
 * shifted by topOffset, while the position row, the footer and the grid are anchored to the
 * workspace's own bottom and left.
 */
#include "workspace/WorkspaceLayout.h"

namespace vantrell
{

WorkspaceLayout WorkspaceLayout::compute (const Input& in)
{
    const auto w = in.width;
    const auto h = in.height;
    // Column left edge: a width of 921 gives x 771, so the 120-wide buttons end at 891, 30 pixels
    // from the right.
    const auto column = w - 150;
    // With topOffset 24, top (50) gives 26 in workspace coordinates, which is still 50 in the
    // parent's.
    const auto top = [&] (int y) { return y - in.topOffset; };

    WorkspaceLayout layout;

    layout.startButton = { column, top (50), 120, 26 };
    layout.burnButton = { column, top (100), 120, 26 };
    layout.uploadButton = { column, top (150), 120, 26 };

    layout.previousButton = { column, top (220), 40, 26 };
    // The three 40-wide buttons abut: previous spans w-150 to w-110, play w-110 to w-70, next w-70
    // to w-30.
    layout.playButton = { w - 110, top (220), 40, 26 };
    layout.nextButton = { w - 70, top (220), 40, 26 };

    layout.albumTitleEditor = { column, top (290), 120, 24 };
    layout.performerEditor = { column, top (320), 120, 24 };
    layout.mcnEditor = { column, top (350), 120, 24 };
    layout.totalLengthLabel = { w - 100, top (400), 70, 24 };

    layout.positionLabel = { w / 2 - 60, h - 75, 120, 44 };
    // Centred on the label's row, from x 10 to 10 pixels short of the label.
    layout.positionSlider = { 10, layout.positionLabel.getCentreY() - 12, layout.positionLabel.getX() - 20, 24 };

    layout.poweredByLabel = { 10, h - 24, in.poweredByTextWidth + 10, 24 };
    layout.infoLink = { layout.poweredByLabel.getRight(), h - 24, in.infoLinkTextWidth + 10, 24 };
    // Rises 4 pixels into the burn button's bottom edge.
    layout.optionalLabel = { layout.burnButton.getX(), layout.burnButton.getBottom() - 4, in.optionalTextWidth + 10,
                             24 };

    // Leaves 230 pixels on the right for the column and 85 at the bottom for the position row.
    layout.grid = { 0, 0, w - 230, h - 85 };
    return layout;
}

} // namespace vantrell
