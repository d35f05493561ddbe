// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/checker/moodle_import.h"

#include "tests/checker/xml_outline.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <regex>

namespace moodle {

namespace {

// PHP's trim: blanks, line ends, NUL and vertical tab.
std::string trim(std::string_view text)
{
    constexpr std::string_view Trimmed = " \t\n\r\v";
    // The NUL is added by hand because a string_view made from a literal ends at the first NUL.
    const auto first = text.find_first_not_of(std::string(Trimmed) + '\0');
    // Text of nothing but blanks has to leave here: substr would throw on npos.
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(std::string(Trimmed) + '\0') - first + 1));
}

// PHP's str_replace for one string: left to right, no overlaps.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    // The search goes on after the inserted text, so a replacement that holds the searched string,
    // as "=" to "~=" does, cannot loop for ever. The searched string must not be empty.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The import's file reading: lines as PHP's file() gives them, a UTF-8 mark taken off the first,
// and a file of lone CRs split at them.
std::vector<std::string> fileLines(std::string_view file)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < file.size();) {
        const auto end = file.find('\n', at);
        // Each line keeps its "\n", and a last line without one runs to the end of the file:
        // "a\nb" gives "a\n" and "b".
        const auto next = end == std::string_view::npos ? file.size() : end + 1;
        lines.emplace_back(file.substr(at, next - at));
        at = next;
    }
    if (lines.empty())
        return lines;
    if (lines[0].starts_with("\xEF\xBB\xBF"))
        lines[0].erase(0, 3);
    // Looking at the first line is enough: a file without any "\n" is one single line here. The
    // pieces lose their CR, and what follows the last CR is kept even when empty.
    if (lines[0].find('\r') != std::string::npos && lines[0].find('\n') == std::string::npos) {
        std::vector<std::string> split;
        std::size_t at = 0;
        for (auto end = lines[0].find('\r'); end != std::string::npos; at = end + 1, end = lines[0].find('\r', at))
            split.push_back(lines[0].substr(at, end - at));
        split.push_back(lines[0].substr(at));
        return split;
    }
    return lines;
}

// PHP's strip_tags, as far as names need it: "<" and what follows up to ">" go, but a "<"
// before a blank stays.
std::string stripTags(std::string_view text)
{
    std::string kept;
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inTag) {
            // A tag that is never closed swallows the rest of the text.
            inTag = c != '>';
        } else if (c == '<' && !(i + 1 < text.size() && std::isspace(static_cast<unsigned char>(text[i + 1])))) {
            inTag = true;
        } else {
            kept += c;
        }
    }
    return kept;
}

// The question bank's split_category_path and create_category_path: a single "/" parts names,
// "//" is a "/" in one, each name trimmed and cleaned as text; a leading "$course$" names the
// context; the names go under the context's top category, and "top" where no category of that
// name is (a bank with nothing in it yet) is skipped.
std::vector<std::string> categoryNames(std::string_view path)
{
    std::vector<std::string> names;
    std::size_t from = 0;
    // The loop runs one step past the end so that the last name is stored too; names therefore
    // holds at least one entry, and names[0] below exists.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        // A slash parts names when neither neighbour is a slash: "a/b//c" gives "a" and "b/c".
        const bool single = i < path.size() && path[i] == '/' && (i == 0 || path[i - 1] != '/') &&
                            (i + 1 == path.size() || path[i + 1] != '/');
        if (i == path.size() || single) {
            names.push_back(stripTags(trim(replaced(std::string(path.substr(from, i - from)), "//", "/"))));
            from = i + 1;
        }
    }
    if (std::regex_match(names[0], std::regex(R"(\$[a-z]+\$)")))
        names.erase(names.begin());
    // After this a list that is not empty starts with "top". "$course$/top/X" leaves "top", "X",
    // which is too short and becomes "top", "top", "X"; the loop below skips the first by index
    // and the second by name, leaving "X".
    if (!names.empty() && (names[0] != "top" || names.size() < 3))
        names.insert(names.begin(), "top");
    std::vector<std::string> under;
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (names[i] != "top")
            under.push_back(names[i]);
    }
    return under;
}

// Closes the open question at its ANSWER line, storing it if the letter fits and reporting an
// error if not. The caller must make sure that a question is open and that the line has a colon.
void finishAikenQuestion(Import &import, std::optional<Question> &open, std::string_view answerLine, int line)
{
    auto answer = trim(answerLine.substr(answerLine.find(':') + 1));
    // The first character alone decides: "B" gives 1, and a missing letter gives -1, which is
    // refused below.
    const int right = answer.empty() ? -1 : answer[0] - 'A';
    if (open->answers.size() < 2)
        import.errors.push_back("line " + std::to_string(line) + ": fewer than two answers");
    else if (right < 0 || right >= static_cast<int>(open->answers.size()))
        import.errors.push_back("line " + std::to_string(line) + ": the answer letter names no answer");
    else {
        open->fractions[static_cast<std::size_t>(right)] = 1;
        import.questions.push_back(std::move(*open));
    }
    // The question is closed after an error too, or the next question's text would be reported as
    // following an incomplete one.
    open.reset();
}

} // namespace

// Runs through the lines with one question open at a time: a plain line opens it, choice lines add
// to it, ANSWER closes it. Errors are collected and reading goes on.
Import readAiken(std::string_view file)
{
    Import import;
    std::optional<Question> open;
    int number = 0;
    const std::regex choice(R"(^[A-Z][).][ \t]?)");
    for (const auto &fileLine : fileLines(file)) {
        std::size_t at = 0;
        // Splits at CRs inside the line as well: "Q?\r\n" gives "Q?" and "\n", and the second
        // trims to nothing and is skipped.
        for (bool more = true; more;) {
            const auto end = fileLine.find('\r', at);
            more = end != std::string::npos;
            const auto line = trim(std::string_view(fileLine).substr(at, more ? end - at : std::string::npos));
            at = end + 1;
            ++number;
            // The size is in bytes, so a lone Latin letter is skipped but a lone Cyrillic one in
            // UTF-8 is not.
            if (line.size() < 2)
                continue;
            const auto where = "line " + std::to_string(number) + ": ";
            if (std::regex_search(line, choice)) {
                if (!open)
                    import.errors.push_back(where + "an answer outside a question");
                else {
                    // Drops the letter and its mark. The letter is not compared with the answer's
                    // position, which is what counts later.
                    open->answers.push_back(trim(std::string_view(line).substr(2)));
                    open->fractions.push_back(0);
                }
            } else if (line.starts_with("ANSWER:")) {
                if (!open)
                    import.errors.push_back(where + "ANSWER outside a question");
                else
                    finishAikenQuestion(import, open, line, number);
            } else {
                if (open)
                    import.errors.push_back(where + "the question before is not complete");
                // Replaces a question still open, whose answers are lost with it.
                open = Question{line, {}, {}, {}, {}};
            }
        }
    }
    if (open)
        import.errors.push_back("the last question is not complete, and is dropped");
    if (import.questions.empty())
        import.errors.push_back("no questions");
    return import;
}

namespace {

constexpr std::string_view GiftEscapes[][2] = {{"\\:", "&&058;"}, {"\\#", "&&035;"}, {"\\=", "&&061;"},
                                               {"\\{", "&&123;"}, {"\\}", "&&125;"}, {"\\~", "&&126;"},
                                               {"\\n", "&&010"}};

// Hides escaped characters behind placeholders free of GIFT's markers, so that the parser can
// search for "{", "~", "=" or "#" and find real markers. giftPost puts the characters back once
// the text is cut up.
std::string giftPre(std::string text)
{
    // Double backslashes go first: in "\\\\=" as GIFT text, pairs must be taken from the left,
    // before any backslash is joined to the "=". They return as single ones when the other escapes
    // are done.
    text = replaced(std::move(text), "\\\\", "&&092;");
    for (const auto &[escape, placeholder] : GiftEscapes)
        text = replaced(std::move(text), escape, placeholder);
    return replaced(std::move(text), "&&092;", "\\");
}

std::string giftPost(std::string text)
{
    // The character after the backslash is what the escape stands for, except that "\\n" becomes a
    // line end.
    for (const auto &[escape, placeholder] : GiftEscapes)
        text = replaced(std::move(text), placeholder, escape == std::string_view("\\n") ? "\n" : escape.substr(1));
    return text;
}

// A text's "[format]" taken off when it names one, then the placeholders undone and the text trimmed.
std::string giftText(std::string text)
{
    if (text.starts_with('[')) {
        const auto end = text.find(']');
        const auto format = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        // A bracket naming no known format is part of the text. With no "]" at all, end + 1 wraps
        // to 0 and the text stays whole.
        if (format == "moodle" || format == "html" || format == "plain" || format == "markdown")
            text = text.substr(end + 1);
    }
    return trim(giftPost(std::move(text)));
}

// Reads one block, the lines between two blank ones, as a category or a multiple-choice question.
// Anything else adds an error and no question.
void readGiftQuestion(Import &import, std::vector<std::string> lines)
{
    for (auto &line : lines) {
        if (trim(line).starts_with("//"))
            line = " ";
    }
    std::string joined;
    for (const auto &line : lines)
        joined += (joined.empty() ? "" : "\n") + line;
    auto text = trim(joined);
    // A block of nothing but comments is no error.
    if (text.empty())
        return;
    // Must come before the searches below, or an escaped brace or colon would be taken for a
    // marker.
    text = giftPre(std::move(text));
    if (text.starts_with("$CATEGORY:")) {
        import.category = categoryNames(trim(std::string_view(text).substr(10)));
        return;
    }
    if (text.starts_with("::")) {
        // The question's name is skipped, not stored.
        text.erase(0, 2);
        if (const auto end = text.find("::"); end != std::string::npos)
            text = trim(std::string_view(text).substr(end + 2));
    }
    const auto start = text.find('{');
    const auto finish = text.find('}');
    if (start == std::string::npos || finish == std::string::npos || finish < start) {
        import.errors.push_back("not a question with answers: " + text);
        return;
    }
    auto answers = trim(std::string_view(text).substr(start + 1, finish - start - 1));
    // Text after the closing brace means that the answers stand inside a sentence.
    if (!text.ends_with('}')) {
        import.errors.push_back("a missing-word question: " + text);
        return;
    }
    // General feedback follows the last "####" and is cut off before it can be split into answers.
    if (const auto feedback = answers.rfind("####"); feedback != std::string::npos)
        answers = trim(std::string_view(answers).substr(0, feedback));
    Question question{giftText(text.substr(0, start) + text.substr(finish + 1)), {}, {}, {}, {}};
    if (answers.empty() || answers[0] == '#' || answers.find('~') == std::string::npos) {
        import.errors.push_back("not a multiple-choice question: " + text);
        return;
    }
    std::vector<std::string> parts;
    // Lets one split at "~" serve both marks: "~2 =3" becomes "~2 ~=3", and the parts are an empty
    // one, "2 " and "=3". The "=" stays to mark the right answer.
    const auto marked = replaced(answers, "=", "~=");
    for (std::size_t at = 0;;) {
        const auto end = marked.find('~', at);
        parts.push_back(marked.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    // What stands before the first "~" is normally blank and is no answer.
    if (trim(parts[0]).empty())
        parts.erase(parts.begin());
    if (parts.size() < 2) {
        import.errors.push_back("fewer than two answers: " + text);
        return;
    }
    const std::regex weight(R"(^%-*([0-9]{1,2})\.?([0-9]*)%)");
    for (const auto &part : parts) {
        auto answer = trim(part);
        double fraction = 0;
        if (answer.empty()) {
            import.errors.push_back("an empty answer: " + text);
            // The question is stored at the very end, so leaving here drops all of it.
            return;
        }
        if (answer[0] == '=') {
            fraction = 1;
            answer.erase(0, 1);
        } else if (std::regex_search(answer, weight)) {
            answer.erase(0, 1);
            const auto end = answer.find('%');
            // "%50%x" gives 0.5 and the answer "x"; "%-50%x" gives -0.5.
            fraction = std::atof(answer.substr(0, end).c_str()) / 100;
            answer.erase(0, end + 1);
        }
        // Feedback after "#" is cut off while escaped "#" signs are still placeholders, and only
        // then does giftText restore them.
        question.answers.push_back(giftText(trim(answer.substr(0, answer.find('#')))));
        question.fractions.push_back(fraction);
    }
    // At least one answer must earn full marks, through "=" or "%100%"; both give exactly 1, so
    // comparing doubles is sound here.
    if (question.fractions.end() == std::find(question.fractions.begin(), question.fractions.end(), 1.0)) {
        import.errors.push_back("several answers may be chosen: " + text);
        return;
    }
    import.questions.push_back(std::move(question));
}

} // namespace

// Gathers lines until a blank one and hands each block to readGiftQuestion.
Import readGift(std::string_view file)
{
    Import import;
    std::vector<std::string> block;
    for (const auto &fileLine : fileLines(file)) {
        const auto line = trim(fileLine);
        if (line.empty() || line == "0") { // PHP's empty() holds "0" empty too
            if (!block.empty())
                readGiftQuestion(import, std::move(block));
            block.clear();
        } else {
            block.push_back(line);
        }
    }
    // The last block may end with the file instead of a blank line.
    if (!block.empty())
        readGiftQuestion(import, std::move(block));
    if (import.questions.empty())
        import.errors.push_back("no questions");
    return import;
}

// Walks the children of "quiz" in order. A file that does not parse gives one error and nothing
// else, while an unsuitable entry is reported and the rest still read.
Import readXml(std::string_view file)
{
    Import import;
    const auto outline = xmlOutline(file);
    if (!outline.error.empty() || outline.root.name != "quiz") {
        import.errors.push_back("not Moodle XML: " + outline.error);
        return import;
    }
    // Accepts null, so the result of find can be passed straight in; a missing element or a
    // missing "text" gives an empty string.
    const auto textOf = [](const XmlElement *element) {
        const auto *text = element == nullptr ? nullptr : element->find("text");
        return text == nullptr ? std::string() : trim(text->text);
    };
    for (const auto &element : outline.root.children) {
        const auto type = element.attributes.find("type");
        // The missing attribute is ruled out here, before type is dereferenced below.
        if (element.name != "question" || type == element.attributes.end()) {
            import.errors.push_back("not a question: " + element.name);
            continue;
        }
        if (type->second == "category") {
            import.category = categoryNames(textOf(element.find("category")));
            continue;
        }
        if (type->second != "multichoice") {
            import.errors.push_back("a question of type " + type->second);
            continue;
        }
        Question question{textOf(element.find("questiontext")), {}, {}, {}, {}};
        // A missing "single" counts as not true. Unlike in readGift, the question is still stored
        // beside the error.
        if (const auto *single = element.find("single"); single == nullptr || trim(single->text) != "true")
            import.errors.push_back("several answers may be chosen: " + question.text);
        if (const auto *shuffle = element.find("shuffleanswers"))
            question.shuffled = trim(shuffle->text) == "true" || trim(shuffle->text) == "1";
        if (const auto *numbering = element.find("answernumbering"))
            question.numbering = trim(numbering->text);
        for (const auto &answer : element.children) {
            if (answer.name != "answer")
                continue;
            const auto fraction = answer.attributes.find("fraction");
            question.answers.push_back(textOf(&answer));
            // Fractions are percentages in the file: "100" becomes 1, and a missing one 0. One is
            // added for each answer, so both lists keep the same length.
            question.fractions.push_back(
                fraction == answer.attributes.end() ? 0 : std::atof(fraction->second.c_str()) / 100);
        }
        import.questions.push_back(std::move(question));
    }
    // A file holding just a category ends up here too.
    if (import.questions.empty())
        import.errors.push_back("no questions");
    return import;
}

} // namespace moodle
