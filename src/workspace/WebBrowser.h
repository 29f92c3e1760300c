#pragma once

#include <juce_core/juce_core.h>

namespace vantrell
{

/**
    Where the workspace opens web addresses (the manufacturer's documents). The application uses
    the desktop's browser; tests put their own in to see the addresses without starting one.
    Message thread.
*/
class WebBrowser
{
public:
    virtual ~WebBrowser() = default;

    /** Opens the address; false when the desktop had no way to open it. */
    virtual bool open (const juce::URL& address) = 0;

    /** The desktop's default web browser. */
    static WebBrowser& desktop();
};

} // namespace vantrell
