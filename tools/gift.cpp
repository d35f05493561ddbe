#include "gift.h"

namespace checker {

std::string giftEscaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string writeGift(const PortableTest &test)
{
    // The category line is read whole, up to its line end: nothing in it is escaped.
    std::string text = "$CATEGORY: " + categoryPath(test.title) + "\r\n";
    for (const auto &question : test.questions) {
        text += "\r\n::" + giftEscaped(questionName(question)) + "::[plain]" + giftEscaped(question.text) + " {\r\n";
        for (std::size_t j = 0; j < question.choices.size(); ++j)
            text += std::string("\t") + (static_cast<int>(j) == question.right ? "=" : "~") +
                    giftEscaped(question.choices[j]) + "\r\n";
        text += "}\r\n";
    }
    return text;
}

} // namespace checker
