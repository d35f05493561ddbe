// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/gift.h"

namespace checker {

void putGiftEscaped(Sink &sink, std::string_view text)
{
    putEscaped(sink, text, "~=#{}:\\", [](Sink &out, char c) { out << '\\' << c; });
}

std::string giftEscaped(std::string_view text)
{
    return textOf([&](Sink &sink) { putGiftEscaped(sink, text); });
}

void writeGift(const PortableTest &test, Sink &sink)
{
    // The category line is read whole, up to its line end: nothing in it is escaped.
    sink << "$CATEGORY: " << categoryPath(test.title) << "\r\n";
    for (const auto &question : test.questions) {
        sink << "\r\n::";
        putGiftEscaped(sink, questionName(question, test.cp1251));
        sink << "::[plain]";
        putGiftEscaped(sink, question.text);
        sink << " {\r\n";
        for (std::size_t j = 0; j < question.choices.size(); ++j) {
            sink << '\t' << (static_cast<int>(j) == question.right ? '=' : '~');
            putGiftEscaped(sink, question.choices[j]);
            sink << "\r\n";
        }
        sink << "}\r\n";
    }
}

std::string writeGift(const PortableTest &test)
{
    return textOf([&](Sink &sink) { writeGift(test, sink); });
}

} // namespace checker
