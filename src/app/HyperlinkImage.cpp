/*
 * An image that shows its URL as a tooltip and opens that URL in the browser on a click, when the
 * URL is well formed.
 */
#include "app/HyperlinkImage.h"

namespace vantrell
{

HyperlinkImage::HyperlinkImage (const juce::URL& target) : url (target)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTooltip (url.toString (false));
}

void HyperlinkImage::mouseDown (const juce::MouseEvent&)
{
    if (url.isWellFormed())
        url.launchInDefaultBrowser();
}

} // namespace vantrell
