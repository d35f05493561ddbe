// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/portabletest.h"

#include "checker/blanks.h"

#include "quiz/cp1251.h"
#include "quiz/utf8.h"

#include <cstdio>

namespace checker {

std::string questionName(const PortableQuestion &question, bool cp1251)
{
    constexpr std::size_t Longest = 60; // characters of the text
    // The longest 32-bit number takes 11 characters with its sign; ". " and the closing zero make
    // 14 of the 16.
    char number[16];
    std::snprintf(number, sizeof number, "%02d. ", static_cast<int>(question.number));
    std::string name = number;
    std::string_view rest = question.text;
    for (std::size_t taken = 0; !rest.empty() && taken < Longest; ++taken) {
        // A Windows-1251 character is one byte. In UTF-8 the step is a whole sequence, so the cut
        // does not split a letter; it must be at least 1 and no more than what is left, or
        // remove_prefix is invalid.
        const auto length = cp1251 ? 1 : quiz::decodeUtf8(rest).length;
        name += rest.substr(0, length);
        rest.remove_prefix(length);
    }
    // A text of exactly 60 characters leaves rest empty and gets no ellipsis. Byte 0x85 is the
    // ellipsis in Windows-1251, which keeps the name in one coding.
    return rest.empty() ? name : name + (cp1251 ? "\x85" : "…");
}

namespace {

constexpr std::size_t LongestCategoryName = 255; // characters, as Moodle's question bank holds them

void replaceAll(std::string &text, std::string_view from, std::string_view to)
{
    // The search goes on after the text just put in, so a replacement that holds from itself
    // cannot loop. An empty from would not end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string inCoding(std::string_view utf8, bool cp1251)
{
    return cp1251 ? quiz::utf8ToCp1251(utf8) : std::string(utf8);
}

} // namespace

CategoryName categoryName(std::string_view title, bool cp1251, bool gift)
{
    using Change = CategoryName::Change;
    // Blanks go first, so " top " is later seen as "top". Replacements come before the cut, since
    // "& &092;" is a character longer than what it replaces.
    CategoryName category{std::string(withoutBlanks(title)), {}};
    auto &name = category.name;
    // Moodle's tag stripping takes a "<" that no blank follows, and the text up to the next ">",
    // out of a name.
    const auto opensTag = [&](std::size_t at) {
        return at + 1 == name.size() || (name[at + 1] != ' ' && name[at + 1] != '\t');
    };
    bool tagLike = false;
    for (auto at = name.find('<'); at != std::string::npos; at = name.find('<', at + 1)) {
        if (opensTag(at)) {
            const auto mark = inCoding("‹", cp1251);
            name.replace(at, 1, mark);
            // "‹" is three bytes in UTF-8 and one in Windows-1251: at moves to its last byte, and
            // the next search starts after it.
            at += mark.size() - 1;
            tagLike = true;
        }
    }
    if (tagLike) {
        replaceAll(name, ">", inCoding("›", cp1251));
        category.changes.push_back(Change::TagLike);
    }
    // The GIFT reader turns its placeholder into a backslash, and no escape keeps it.
    if (gift && name.find("&&092;") != std::string::npos) {
        replaceAll(name, "&&092;", "& &092;");
        category.changes.push_back(Change::GiftPlaceholder);
    }
    std::size_t characters = 0;
    std::size_t at = 0;
    for (; at < name.size() && characters < LongestCategoryName; ++characters)
        at += cp1251 ? 1 : quiz::decodeUtf8(std::string_view(name).substr(at)).length;
    if (at < name.size()) {
        // The cut can leave a blank at the new end, which Moodle would drop, so the name is
        // trimmed again.
        name = std::string(withoutBlanks(std::string_view(name).substr(0, at)));
        category.changes.push_back(Change::TooLong);
    }
    if (name.empty()) {
        name = inCoding("Без назви", cp1251);
        category.changes.push_back(Change::Empty);
    } else if (name == "top") {
        name = inCoding("«top»", cp1251);
        category.changes.push_back(Change::Top);
    }
    return category;
}

// "a/b" gives "$course$/top/a//b", and "/a" gives "$course$/top/ //a": the blanks are added after
// the doubling.
std::string categoryPath(const std::string &name)
{
    std::string escaped;
    for (const char c : name) {
        escaped += c;
        if (c == '/')
            escaped += '/';
    }
    if (escaped.starts_with('/'))
        escaped.insert(0, 1, ' ');
    if (escaped.ends_with('/'))
        escaped += ' ';
    return "$course$/top/" + escaped;
}

} // namespace checker
