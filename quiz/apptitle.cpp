#include "apptitle.h"

#include "utf8.h"

namespace quiz {

namespace {

// Lower case for the letters a program name can hold: Latin and Cyrillic.
char32_t toLower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    if (c == 0x0490)
        return 0x0491;
    return c;
}

} // namespace

std::string applicationTitleFor(std::string_view executablePath)
{
    const std::size_t slash = executablePath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    name = name.substr(0, name.find('.'));

    std::string title;
    bool first = true;
    while (!name.empty()) {
        const Decoded d = decodeUtf8(name);
        if (d.valid)
            appendUtf8(title, first ? d.codePoint : toLower(d.codePoint));
        else
            title.append(name.substr(0, d.length)); // not UTF-8: kept as it is
        name.remove_prefix(d.length);
        first = false;
    }
    return title;
}

} // namespace quiz
