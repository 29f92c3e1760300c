/*
 * Gives a single desktop WebBrowser, created on first use, that opens addresses through JUCE's
 * launchInDefaultBrowser.
 */
#include "workspace/WebBrowser.h"

namespace vantrell
{

namespace
{
class DesktopBrowser final : public WebBrowser
{
public:
    bool open (const juce::URL& address) override { return address.launchInDefaultBrowser(); }
};
} // namespace

WebBrowser& WebBrowser::desktop()
{
    static DesktopBrowser browser;
    return browser;
}

} // namespace vantrell
