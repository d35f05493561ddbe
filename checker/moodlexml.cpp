// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/moodlexml.h"

namespace checker {

// Writes a test as Moodle XML into a Sink, front to back in one pass. The fixed tags go out raw,
// while the category path, question names, questions and choices go through putTextElement, which
// escapes them, so "a<b" is written as "a&lt;b". The functions returning a string run the same
// writers through textOf, so both forms share one layout.
void putXmlEscaped(Sink &sink, std::string_view text)
{
    putEscaped(sink, text, "&<>\"'", [](Sink &out, char c) {
        switch (c) {
        case '&':
            out << "&amp;";
            break;
        case '<':
            out << "&lt;";
            break;
        case '>':
            out << "&gt;";
            break;
        case '"':
            out << "&quot;";
            break;
        // The apostrophe, the one character of the list above without its own case; a character
        // added there needs a case here.
        default:
            out << "&apos;";
            break;
        }
    });
}

std::string xmlEscaped(std::string_view text)
{
    return textOf([&](Sink &sink) { putXmlEscaped(sink, text); });
}

namespace {

void putTextElement(Sink &sink, std::string_view indent, std::string_view text)
{
    sink << indent << "<text>";
    putXmlEscaped(sink, text);
    sink << "</text>\n";
}

} // namespace

void writeMoodleXml(const PortableTest &test, Sink &sink)
{
    sink << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    // Moodle files questions under the category entry before them, so this one has to precede the
    // loop.
    sink << "  <question type=\"category\">\n    <category>\n";
    putTextElement(sink, "      ", categoryPath(categoryName(test.title, test.cp1251, false).name));
    sink << "    </category>\n  </question>\n";
    for (const auto &question : test.questions) {
        sink << "  <question type=\"multichoice\">\n";
        sink << "    <name>\n";
        putTextElement(sink, "      ", questionName(question, test.cp1251));
        sink << "    </name>\n";
        sink << "    <questiontext format=\"plain_text\">\n";
        putTextElement(sink, "      ", question.text);
        sink << "    </questiontext>\n";
        sink << "    <defaultgrade>1</defaultgrade>\n"
                "    <single>true</single>\n"
                // The program shows the choices in the file's order, numbered 1 to 5.
                "    <shuffleanswers>false</shuffleanswers>\n"
                "    <answernumbering>123</answernumbering>\n";
        for (std::size_t j = 0; j < question.choices.size(); ++j) {
            // right counts from 0: at 2 the third choice gets "100" and the others "0". A value
            // outside the choices would leave them all at "0".
            const char *fraction = static_cast<int>(j) == question.right ? "100" : "0";
            sink << "    <answer fraction=\"" << fraction << "\" format=\"plain_text\">\n";
            putTextElement(sink, "      ", question.choices[j]);
            sink << "    </answer>\n";
        }
        sink << "  </question>\n";
    }
    sink << "</quiz>\n";
}

std::string writeMoodleXml(const PortableTest &test)
{
    return textOf([&](Sink &sink) { writeMoodleXml(test, sink); });
}

} // namespace checker
