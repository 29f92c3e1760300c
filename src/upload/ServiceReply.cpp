#include "upload/ServiceReply.h"

#include "core/NestingDepth.h"

#include <climits>
#include <string>

namespace vantrell
{

/** Replaces every occurrence in one pass: the library's replace() moves the rest of the text
    for each one, which a reply made of nothing but entities turns into hours of work. */
static std::string replaceAll (const std::string& text, const std::string& from, const std::string& to)
{
    std::string result;
    result.reserve (text.size());

    for (size_t position = 0;;)
    {
        const auto found = text.find (from, position);
        result.append (text, position, found == std::string::npos ? std::string::npos : found - position);

        if (found == std::string::npos)
            return result;

        result += to;
        position = found + from.size();
    }
}

juce::String unescapeReply (const juce::String& reply)
{
    auto text = reply.toStdString();

    for (auto [from, to] :
         { std::pair<const char*, const char*> { "&amp;", "&" }, { "&quot;", "\"" }, { "&gt;", ">" }, { "&lt;", "<" } })
        text = replaceAll (text, from, to);

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

/** Takes out every processing instruction ("<?xml ...?>" and the like); the escaped document
    inside the reply may bring its own declaration. JUCE's parser never returns from text
    followed by a processing instruction inside an element, so none may reach it. Returns false
    when one is left open. */
static bool removeProcessingInstructions (juce::String& text)
{
    for (auto start = text.indexOf ("<?"); start >= 0; start = text.indexOf (start, "<?"))
    {
        const auto end = text.indexOf (start + 2, "?>");

        if (end < 0)
            return false;

        text = text.replaceSection (start, end + 2 - start, {});
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseServiceReply (const void* data, size_t numBytes)
{
    // createStringFromData handles a UTF-16 byte-order mark of either order and skips a UTF-8 one.
    auto text =
        unescapeReply (juce::String::createStringFromData (data, (int) juce::jmin (numBytes, (size_t) INT_MAX)));

    if (! removeProcessingInstructions (text) || ! nestingDepth::xmlWithin (text))
        return {};

    return juce::XmlDocument (text).getDocumentElement();
}

void forEachProjectInfoChild (const juce::XmlElement& root, const std::function<void (const juce::XmlElement&)>& visit)
{
    if (! root.getTagName().equalsIgnoreCase ("string"))
        return;

    for (auto* info : root.getChildIterator())
        if (info->getTagName() == "ProjectInfo")
            for (auto* child : info->getChildIterator())
                visit (*child);
}

juce::String replyValueOf (const juce::XmlElement& element)
{
    auto* first = element.getFirstChildElement();
    return first != nullptr && first->isTextElement() ? first->getText() : juce::String();
}

void setIfGiven (juce::String& member, const juce::XmlElement& element)
{
    const auto value = replyValueOf (element);

    if (value.isNotEmpty())
        member = value;
}

} // namespace vantrell
