// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/gift.h"

#include "checker/blanks.h"

#include <utility>

namespace checker {

void putGiftEscaped(Sink &sink, std::string_view text)
{
    putEscaped(sink, text, "~=#{}:\\", [](Sink &out, char c) { out << '\\' << c; });
}

std::string giftEscaped(std::string_view text)
{
    return textOf([&](Sink &sink) { putGiftEscaped(sink, text); });
}

namespace {

constexpr std::pair<std::string_view, std::string_view> Placeholders[] = {
    {"&&058;", ":"}, {"&&035;", "#"}, {"&&061;", "="}, {"&&123;", "{"},
    {"&&125;", "}"}, {"&&126;", "~"}, {"&&010", "\n"}, {"&&092;", "\\"},
};

} // namespace

std::optional<std::string> giftPlaceholderIn(std::string_view text)
{
    for (const auto &[placeholder, character] : Placeholders) {
        if (text.find(placeholder) != std::string_view::npos)
            return std::string(placeholder);
    }
    return std::nullopt;
}

std::string giftPlaceholderStandsFor(std::string_view placeholder)
{
    for (const auto &[written, character] : Placeholders) {
        if (written == placeholder)
            return std::string(character);
    }
    return {};
}

namespace {

// "%", minus signs or none, digits, maybe a point and more digits, "%": what the reader takes
// for a weight at the start of a wrong choice.
bool startsAsWeight(std::string_view text)
{
    if (!text.starts_with('%'))
        return false;
    std::size_t at = text.find_first_not_of('-', 1);
    const auto digits = [&] {
        const auto from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - from;
    };
    if (at == std::string_view::npos || digits() == 0)
        return false;
    if (at < text.size() && text[at] == '.')
        ++at;
    digits();
    return at < text.size() && text[at] == '%';
}

// "[moodle]", "[html]", "[plain]" or "[markdown]" up to the first "]": a text format the reader takes off.
bool startsAsFormat(std::string_view text)
{
    const auto end = text.find(']');
    if (!text.starts_with('[') || end == std::string_view::npos)
        return false;
    const auto name = text.substr(1, end - 1);
    return name == "moodle" || name == "html" || name == "plain" || name == "markdown";
}

} // namespace

void writeGift(const PortableTest &test, Sink &sink)
{
    // The category line is read whole, up to its line end, and only a doubled backslash is
    // undone in it: a single one would start an escape that stays in the name as a placeholder.
    sink << "$CATEGORY: ";
    putEscaped(sink, categoryPath(categoryName(test.title, test.cp1251, true).name), "\\",
               [](Sink &out, char c) { out << '\\' << c; });
    sink << "\r\n";
    for (const auto &question : test.questions) {
        sink << "\r\n::";
        putGiftEscaped(sink, questionName(question, test.cp1251));
        sink << "::[plain]";
        putGiftEscaped(sink, question.text);
        sink << " {\r\n";
        for (std::size_t j = 0; j < question.choices.size(); ++j) {
            const bool right = static_cast<int>(j) == question.right;
            const auto choice = withoutBlanks(question.choices[j]);
            sink << '\t' << (right ? '=' : '~');
            if (!right && startsAsWeight(choice))
                sink << "%0%";
            else if (startsAsFormat(choice))
                sink << "[plain]";
            putGiftEscaped(sink, choice);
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
