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
    // In one pass over the bytes: cutting them out of the string one by one would move the rest
    // of a large reply for each of them.
    const auto input = text.toStdString();
    std::string kept;
    kept.reserve (input.size());

    for (size_t position = 0;;)
    {
        const auto start = input.find ("<?", position);

        if (start == std::string::npos)
        {
            kept.append (input, position, std::string::npos);
            break;
        }

        const auto end = input.find ("?>", start + 2);

        if (end == std::string::npos)
            return false;

        kept.append (input, position, start - position);
        position = end + 2;
    }

    text = juce::String::fromUTF8 (kept.data(), (int) kept.size());
    return true;
}

std::unique_ptr<juce::XmlElement> parseServiceReply (const void* data, size_t numBytes)
{
    // The library's strings step through UTF-8 by its lead bytes: bytes that are not valid
    // UTF-8 would lead them past the end. UTF-16 (with its byte-order mark) is converted.
    const auto* bytes = static_cast<const uint8_t*> (data);
    const auto isUtf16 =
        numBytes >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));

    if (numBytes > (size_t) INT_MAX
        || (! isUtf16 && ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data), (int) numBytes)))
        return {};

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
