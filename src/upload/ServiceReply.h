#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace vantrell
{

/** Undoes the escaping of the XML text inside the service's "string" reply element: "&amp;",
    "&quot;", "&gt;" and "&lt;", each replaced over the whole text in that order. */
juce::String unescapeReply (const juce::String& reply);

/** The service's reply as an XML document: the bytes read as UTF-16 after a byte-order mark of
    either order, else as UTF-8 (skipping its mark), unescaped and parsed. Null when it is not XML. */
std::unique_ptr<juce::XmlElement> parseServiceReply (const void* data, size_t numBytes);

/** Calls visit for every child of every "ProjectInfo" below a root named "string" (the root's
    name in any letter case). */
void forEachProjectInfoChild (const juce::XmlElement& root, const std::function<void (const juce::XmlElement&)>& visit);

/** An element's value: the text of its first child node; empty when it has none. */
juce::String replyValueOf (const juce::XmlElement& element);

/** Sets member to the element's value unless the element has none. */
void setIfGiven (juce::String& member, const juce::XmlElement& element);

} // namespace vantrell
