// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/gift.h"
#include "checker/mnemonics.h"
#include "checker/moodlexml.h"
#include "checker/portabletest.h"
#include "tests/checker/xml_outline.h"

#include <gtest/gtest.h>

namespace {

// Checks the GIFT and Moodle XML output, and the helpers that shorten names and read button
// captions, against fixed expected strings. Escaping is tested one text at a time from a table,
// then in whole files built from the sample that twoQuestions() returns. The XML is parsed again
// and compared with the sample's own texts, while the GIFT is compared as raw text, so its escapes
// and line ends count too.
struct EscapeRow {
    const char *name;
    const char *text;
    const char *gift;
    const char *xml;
};

const EscapeRow EscapeRows[] = {
    {"Plain", "Київ", "Київ", "Київ"},
    {"GiftSpecials", "~a=b#c{d}e:f\\g", "\\~a\\=b\\#c\\{d\\}e\\:f\\\\g", "~a=b#c{d}e:f\\g"},
    {"XmlSpecials", "a<b & c>d \"e\" 'f'", "a<b & c>d \"e\" 'f'", "a&lt;b &amp; c&gt;d &quot;e&quot; &apos;f&apos;"},
    {"Entity", "&amp;", "&amp;", "&amp;amp;"},
    {"Markup", "<b>x</b>", "<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
};

void PrintTo(const EscapeRow &row, std::ostream *out)
{
    *out << row.name;
}

class Escaping : public ::testing::TestWithParam<EscapeRow> {};

TEST_P(Escaping, GiftAndXml)
{
    EXPECT_EQ(checker::giftEscaped(GetParam().text), GetParam().gift);
    EXPECT_EQ(checker::xmlEscaped(GetParam().text), GetParam().xml);
}

// GoogleTest puts the returned name into the test's name, so row names must be unique and made of
// ASCII letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, Escaping, ::testing::ValuesIn(EscapeRows),
                         [](const auto &row) { return std::string(row.param.name); });

struct CaptionRow {
    const char *caption;
    const char *shown;
};

TEST(Mnemonics, ShownAsTheButtonDrawsThem)
{
    // In "A &&& B" the first two signs make one "&" and the third marks the blank after it, so one
    // "&" is shown.
    const CaptionRow rows[] = {
        {"&Так", "Так"}, {"A && B", "A & B"}, {"A &&& B", "A & B"}, {"кінець &", "кінець "}, {"", ""}};
    for (const auto &row : rows) {
        EXPECT_EQ(checker::shownCaption(row.caption), row.shown) << row.caption;
        EXPECT_EQ(checker::shownCaption(checker::captionShowing(row.shown)), row.shown) << row.shown;
    }
}

checker::PortableTest twoQuestions()
{
    checker::PortableTest test;
    // The "/", "&" and angle brackets are there to strain the category path.
    test.title = "Фізика / 8 клас & <ще>";
    // The last two numbers are the right choice, counted from 0, and the question's number.
    test.questions.push_back({"Що більше: 2 чи 3?", {"2", "3", "{=}", "~", "a#b"}, 1, 1});
    test.questions.push_back({"x < y & y > z?", {"так", "ні", "<i>", "&", "\"1\""}, 4, 2});
    return test;
}

TEST(MoodleXml, OneRightAnswerAtFullMarksTheRestAtNone)
{
    const auto outline = xmlOutline(checker::writeMoodleXml(twoQuestions()));
    ASSERT_TRUE(outline.error.empty()) << outline.error;
    ASSERT_EQ(outline.root.name, "quiz");
    ASSERT_EQ(outline.root.children.size(), 3U);
    const auto &category = outline.root.children[0];
    EXPECT_EQ(category.attributes.at("type"), "category");
    // A "/" inside a name is doubled, since a single one would part two categories, and "<ще>"
    // gets other brackets, since an importer strips tags.
    EXPECT_EQ(category.find("category")->find("text")->text, "$course$/top/Фізика // 8 клас & ‹ще›");
    const int rights[] = {1, 4};
    for (int q = 0; q < 2; ++q) {
        const auto &question = outline.root.children[static_cast<std::size_t>(q) + 1];
        EXPECT_EQ(question.attributes.at("type"), "multichoice");
        EXPECT_EQ(question.find("single")->text, "true");
        EXPECT_EQ(question.find("questiontext")->attributes.at("format"), "plain_text");
        EXPECT_EQ(question.find("questiontext")->find("text")->text, twoQuestions().questions[q].text);
        EXPECT_FALSE(question.find("name")->find("text")->text.empty());
        int j = 0;
        for (const auto &answer : question.children) {
            if (answer.name != "answer")
                continue;
            EXPECT_EQ(answer.attributes.at("fraction"), j == rights[q] ? "100" : "0") << q << " " << j;
            EXPECT_EQ(answer.find("text")->text, twoQuestions().questions[q].choices[static_cast<std::size_t>(j)]);
            ++j;
        }
        // Without this count, a question with no answers at all would pass the loop.
        EXPECT_EQ(j, 5);
    }
}

TEST(Gift, OneBlockAQuestionRightChoiceMarked)
{
    const auto gift = checker::writeGift(twoQuestions());
    EXPECT_EQ(gift.substr(0, gift.find("\r\n")), "$CATEGORY: $course$/top/Фізика // 8 клас & ‹ще›");
    // Choice 1, "3", gets "=" and the others "~"; the colon is escaped in the name as well as in
    // the text.
    EXPECT_NE(gift.find("::01. Що більше\\: 2 чи 3?::[plain]Що більше\\: 2 чи 3? {\r\n"
                        "\t~2\r\n\t=3\r\n\t~\\{\\=\\}\r\n\t~\\~\r\n\t~a\\#b\r\n}\r\n"),
              std::string::npos)
        << gift;
    EXPECT_NE(gift.find("\t=\"1\""), std::string::npos);
}

TEST(QuestionName, NumberAndTheStartOfTheText)
{
    checker::PortableQuestion question{std::string(70, 'x') + "ї", {}, 0, 7};
    EXPECT_EQ(checker::questionName(question), "07. " + std::string(60, 'x') + "…");
    // 60 characters but 61 bytes: it stays whole, so the limit counts characters.
    question.text = std::string(59, 'x') + "ї";
    EXPECT_EQ(checker::questionName(question), "07. " + question.text);
}

} // namespace
