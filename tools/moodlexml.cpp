/*
 * Builds a Moodle XML question file in memory as one string: a category entry made from the test's
 * title, then a multichoice entry for each question. Text from the test goes in through
 * textElement, which escapes it, so callers pass it raw; escaping it beforehand would show
 * entities to pupils.
 */
#include "moodlexml.h"

namespace checker {

// One pass over the input, so the ampersands it adds are not escaped again: "a<b" gives "a&lt;b",
// while "&lt;" gives "&amp;lt;". Going byte by byte is sound for UTF-8, whose multibyte characters
// hold no ASCII bytes.
std::string xmlEscaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

namespace {

std::string textElement(const std::string &indent, std::string_view text)
{
    return indent + "<text>" + xmlEscaped(text) + "</text>\n";
}

} // namespace

std::string writeMoodleXml(const PortableTest &test)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    // Moodle files the questions that follow a category entry under it, so this comes first.
    xml += "  <question type=\"category\">\n    <category>\n" + textElement("      ", categoryPath(test.title)) +
           "    </category>\n  </question>\n";
    for (const auto &question : test.questions) {
        xml += "  <question type=\"multichoice\">\n";
        xml += "    <name>\n" + textElement("      ", questionName(question)) + "    </name>\n";
        xml += "    <questiontext format=\"plain_text\">\n" + textElement("      ", question.text) +
               "    </questiontext>\n";
        xml += "    <defaultgrade>1</defaultgrade>\n"
               "    <single>true</single>\n"
               // The program shows the choices in the file's order, numbered 1 to 5.
               "    <shuffleanswers>false</shuffleanswers>\n"
               "    <answernumbering>123</answernumbering>\n";
        for (std::size_t j = 0; j < question.choices.size(); ++j) {
            // The right index counts from 0: with right equal to 2, the third choice gets 100 and
            // the others 0.
            const char *fraction = static_cast<int>(j) == question.right ? "100" : "0";
            xml += std::string("    <answer fraction=\"") + fraction + "\" format=\"plain_text\">\n" +
                   textElement("      ", question.choices[j]) + "    </answer>\n";
        }
        xml += "  </question>\n";
    }
    xml += "</quiz>\n";
    return xml;
}

} // namespace checker
