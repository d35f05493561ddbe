// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/draftchange.h"
#include "checker/draftfindings.h"
#include "checker/drafthistory.h"
#include "checker/messages.h"

#include "quiz/cp1251.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using checker::Draft;
using checker::DraftChange;
using checker::DraftFault;
using checker::DraftHistory;
using checker::Field;
using checker::Place;

// Questions A, B, C; each one's choices named after it, its key its number.
Draft threeQuestions()
{
    // The braces fill the title, the second line and an empty list of questions, which the loop
    // below fills.
    Draft draft{"Тест", "8 клас", {}};
    std::int32_t key = 0;
    // The key is raised before it is stored, so A gets 1, B gets 2 and C gets 3. Since the keys
    // differ, a moved question can be told by its key as well as by its text.
    for (const std::string text : {"A", "B", "C"})
        draft.questions.push_back({text, {text + "1", text + "2", text + "3", text + "4", text + "5"}, ++key});
    return draft;
}

// The title, then each question as its text, its second choice and its key.
std::string shape(const Draft &draft)
{
    // The draft above gives "Тест| A.A2.1 B.B2.2 C.C2.3". A question just added has empty text,
    // empty choices and key 1, so it shows as " ..1". The second line and the other four choices
    // are left out, so tests that need the whole draft compare drafts instead.
    std::string text = draft.title + "|";
    for (const auto &q : draft.questions)
        text += " " + q.text + "." + q.choices[1] + "." + std::to_string(q.key);
    return text;
}

// One change made on threeQuestions(), with the shape it must leave and the words the history must
// give for undoing and redoing it.
struct OperationRow {
    const char *name;
    // Takes the draft the change is to be made on and returns the change without applying it; the
    // history does that.
    std::function<DraftChange(const Draft &)> change;
    const char *after;
    const char *description;
};

// Questions are counted from 1. A new question may go one place past the end, so 4 is allowed with
// three questions. The target of a move is the place the question has afterwards: moving 1 to 3
// gives B C A, not B A C.
const OperationRow OperationRows[] = {
    {"AddAtEnd", [](const Draft &d) { return addQuestion(d, 4); }, "Тест| A.A2.1 B.B2.2 C.C2.3 ..1",
     "Додати питання 4"},
    {"AddFirst", [](const Draft &d) { return addQuestion(d, 1); }, "Тест| ..1 A.A2.1 B.B2.2 C.C2.3",
     "Додати питання 1"},
    {"Duplicate", [](const Draft &d) { return duplicateQuestion(d, 2); }, "Тест| A.A2.1 B.B2.2 B.B2.2 C.C2.3",
     "Дублювати питання 2"},
    {"DeleteMiddle", [](const Draft &d) { return deleteQuestion(d, 2); }, "Тест| A.A2.1 C.C2.3", "Видалити питання 2"},
    {"DeleteLast", [](const Draft &d) { return deleteQuestion(d, 3); }, "Тест| A.A2.1 B.B2.2", "Видалити питання 3"},
    {"MoveDownOne", [](const Draft &d) { return moveQuestion(d, 1, 2); }, "Тест| B.B2.2 A.A2.1 C.C2.3",
     "Перемістити питання 1 на місце 2"},
    {"MoveUpOne", [](const Draft &d) { return moveQuestion(d, 3, 2); }, "Тест| A.A2.1 C.C2.3 B.B2.2",
     "Перемістити питання 3 на місце 2"},
    {"MoveFirstToEnd", [](const Draft &d) { return moveQuestion(d, 1, 3); }, "Тест| B.B2.2 C.C2.3 A.A2.1",
     "Перемістити питання 1 на місце 3"},
    {"MoveLastToStart", [](const Draft &d) { return moveQuestion(d, 3, 1); }, "Тест| C.C2.3 A.A2.1 B.B2.2",
     "Перемістити питання 3 на місце 1"},
    {"EditText",
     [](const Draft &d) {
         // A place is a field, a question and a choice; the choice is 0 where the field is not a
         // choice.
         return editText(d, {Field::Text, 2, 0}, "Б");
     },
     "Тест| A.A2.1 Б.B2.2 C.C2.3", "Змінити текст питання 2"},
    {"EditChoice",
     [](const Draft &d) {
         // Choices are counted from 1 as well, so choice 2 is choices[1], the one that shape()
         // prints.
         return editText(d, {Field::Choice, 3, 2}, "x & y");
     },
     "Тест| A.A2.1 B.B2.2 C.x & y.3", "Змінити варіант 2 питання 3"},
    {"EditTitle",
     [](const Draft &d) {
         // The title belongs to no question, so the question is 0 too.
         return editText(d, {Field::Title, 0, 0}, "Фізика");
     },
     "Фізика| A.A2.1 B.B2.2 C.C2.3", "Змінити назву тесту"},
    {"SetRightChoice", [](const Draft &d) { return setRightChoice(d, 2, 5); }, "Тест| A.A2.1 B.B2.5 C.C2.3",
     "Правильний варіант питання 2: 5"},
};

// GoogleTest finds this overload by the argument's type and prints the row's name in a failure;
// without it the row would be dumped as raw bytes.
void PrintTo(const OperationRow &row, std::ostream *out)
{
    *out << row.name;
}

class DraftOperation : public ::testing::TestWithParam<OperationRow> {};

// Each row goes through apply, undo and redo on a history of its own, so no row depends on
// another.
TEST_P(DraftOperation, IsDoneUndoneAndRedone)
{
    const auto &row = GetParam();
    const auto start = threeQuestions();
    DraftHistory history(start);
    EXPECT_FALSE(history.modified());
    // The change is built from the history's present draft, which must be the very draft it is
    // then applied to.
    history.apply(row.change(history.draft()));
    EXPECT_EQ(shape(history.draft()), row.after);
    EXPECT_EQ(history.undoText(), row.description);
    EXPECT_TRUE(history.modified());
    // A copy, not a reference: the undo below changes the history's draft, and the redo is
    // compared with what it was here.
    const auto done = history.draft();

    history.undo();
    // Whole drafts are compared here, so a field that shape() leaves out must come back as well.
    EXPECT_EQ(history.draft(), start);
    // Nothing was saved in between, but the draft is back at the state the history began with, and
    // that counts as unmodified.
    EXPECT_FALSE(history.modified());
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoText(), row.description);
    history.redo();
    EXPECT_EQ(history.draft(), done);
    EXPECT_FALSE(history.canRedo());
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, DraftOperation, ::testing::ValuesIn(OperationRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Changes made one on another come back in reverse order, each to the state it was made on.
TEST(DraftHistory, UndoesAndRedoesAChainStateByState)
{
    DraftHistory history(threeQuestions());
    // Holds a copy of the draft before the first change and after each one, so six changes give
    // seven states.
    std::vector<Draft> states{history.draft()};
    // Each number refers to the draft the step before left. A B C becomes B C A, then B, new, C,
    // A. The new question gets its text and key 4, B is deleted, and the third of what is left, A,
    // is doubled.
    const std::function<DraftChange(const Draft &)> chain[] = {
        [](const Draft &d) { return moveQuestion(d, 1, 3); },
        [](const Draft &d) { return addQuestion(d, 2); },
        [](const Draft &d) {
            // This edit and the key set next touch the same question, yet each must stay an undo
            // of its own, or the walk back below would fall out of step.
            return editText(d, {Field::Text, 2, 0}, "Нове");
        },
        [](const Draft &d) { return setRightChoice(d, 2, 4); },
        [](const Draft &d) { return deleteQuestion(d, 1); },
        [](const Draft &d) { return duplicateQuestion(d, 3); },
    };
    for (const auto &change : chain) {
        history.apply(change(history.draft()));
        states.push_back(history.draft());
    }
    EXPECT_EQ(shape(states.back()), "Тест| Нове..4 C.C2.3 A.A2.1 A.A2.1");
    // Starts one before the last state, because the last is the draft the history holds already.
    for (auto state = states.rbegin() + 1; state != states.rend(); ++state) {
        history.undo();
        EXPECT_EQ(history.draft(), *state);
    }
    // Starts at the second state, since the undos have led back to the first.
    for (auto state = states.begin() + 1; state != states.end(); ++state) {
        history.redo();
        EXPECT_EQ(history.draft(), *state);
    }
}

TEST(DraftHistory, NewChangeDropsWhatCouldBeRedone)
{
    // The deletion of question 1 is undone and another change made in its place. Redoing the first
    // one would then work on a draft it was not built for, so it has to be gone.
    DraftHistory history(threeQuestions());
    history.apply(deleteQuestion(history.draft(), 1));
    history.undo();
    history.apply(deleteQuestion(history.draft(), 3));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(shape(history.draft()), "Тест| A.A2.1 B.B2.2");
}

// Typing into one field is one undo; another field, or a save between, starts a new one.
TEST(DraftHistory, TypingInOneFieldIsOneUndo)
{
    const Place text{Field::Text, 1, 0};
    DraftHistory history(threeQuestions());
    // Three edits of the same field in a row, which must join into one undo from "A" to "A123".
    for (const char *typed : {"A1", "A12", "A123"})
        history.apply(editText(history.draft(), text, typed));
    // An edit of a choice comes between, so the next edit of the text cannot join the three above
    // and the history holds three entries.
    history.apply(editText(history.draft(), {Field::Choice, 1, 1}, "x"));
    history.apply(editText(history.draft(), text, "A1234"));
    // The first undo takes back "A1234" and the second the choice, which leaves "A123".
    history.undo();
    history.undo();
    EXPECT_EQ(history.draft().questions[0].text, "A123");
    // The third undo takes back all three typed texts at once, not just the last of them.
    history.undo();
    EXPECT_EQ(history.draft(), threeQuestions());

    // Brings back "A123" as the saved state. The next edit is in the same field, but if it joined
    // the entry before it, one undo would jump from "A1239" to "A" and pass over the saved state.
    history.redo();
    history.markSaved();
    history.apply(editText(history.draft(), text, "A1239"));
    EXPECT_TRUE(history.modified());
    history.undo();
    EXPECT_FALSE(history.modified());
    EXPECT_EQ(history.draft().questions[0].text, "A123");
}

// Once the saved state is undone and another change made, it cannot come back: modified for good.
TEST(DraftHistory, SavedStateLeftBehindStaysModified)
{
    // The saved draft holds B and C. After the undo, the second deletion and its undo, the draft
    // is A B C again, as it was at the start, but not what was saved. The number of changes made
    // cannot decide this alone: one deletion deep now means another draft.
    DraftHistory history(threeQuestions());
    history.apply(deleteQuestion(history.draft(), 1));
    history.markSaved();
    history.undo();
    history.apply(deleteQuestion(history.draft(), 2));
    history.undo();
    EXPECT_TRUE(history.modified());
}

// A move to the same place, a text equal to the old one and a key set to what it is already give
// changes that the history must pass over, or the user would have an undo that does nothing
// visible.
TEST(DraftChange, ThatChangesNothingIsNotRecorded)
{
    DraftHistory history(threeQuestions());
    history.apply(moveQuestion(history.draft(), 2, 2));
    history.apply(editText(history.draft(), {Field::Text, 1, 0}, "A"));
    history.apply(setRightChoice(history.draft(), 3, 3));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.modified());
}

TEST(DraftChange, OutsideTheDraftIsRefused)
{
    const auto d = threeQuestions();
    // With three questions, each number lies just outside its range: 1 to 3 for a question, 1 to 4
    // for the place of a new one, 1 to 5 for a choice. The last call is refused for its field,
    // since a key is set by setRightChoice and not as text.
    const std::function<void()> calls[] = {
        [&] { deleteQuestion(d, 0); },
        [&] { deleteQuestion(d, 4); },
        [&] { addQuestion(d, 5); },
        [&] { duplicateQuestion(d, 4); },
        [&] { moveQuestion(d, 1, 4); },
        [&] { setRightChoice(d, 1, 6); },
        [&] { setRightChoice(d, 1, 0); },
        [&] {
            editText(d, {Field::Choice, 1, 6}, "x");
        },
        [&] {
            editText(d, {Field::Text, 4, 0}, "x");
        },
        [&] {
            editText(d, {Field::Key, 1, 0}, "x");
        },
    };
    // Goes by index, so that a failure can say which of the calls did not throw.
    for (std::size_t n = 0; n < std::size(calls); ++n)
        EXPECT_THROW(calls[n](), std::out_of_range) << "call " << n;
}

// A clean draft: every text the code page holds, "&", tabs and the code page's own dashes,
// quotes and ellipsis among them.
Draft cleanDraft()
{
    // The rows below each spoil one thing in this draft and expect exactly one finding, so it must
    // have none itself. It has two questions with different texts, and the second one's key, 5, is
    // the highest allowed.
    return {"Фізика & хімія",
            "8 клас",
            {{"Що таке «сила»… — і\tде вона?", {"Маса", "A & B", "П’ять", "№ 5", "€"}, 2},
             {"Друге", {"1", "2", "3", "4", "5"}, 5}}};
}

TEST(DraftFindings, NoneOnACleanDraft)
{
    EXPECT_TRUE(findingsOf(cleanDraft()).empty());
}

// One fault put into the clean draft, with the place and the manner in which it must be reported.
struct FindingRow {
    const char *name;
    std::function<void(Draft &)> change;
    Place place;
    // Counted from 1 in characters, not bytes: in "Число π" the last letter is at 7, though it
    // begins at byte 12 in UTF-8. It is 0 where the fault is of the field as a whole.
    std::size_t position;
    DraftFault fault;
    // True for what cannot be written to the files as it stands, such as a character outside the
    // code page or a line break, and for an empty question or too many of them; the other faults
    // only warn.
    bool stopsSave;
    // Stays null where the character has no near form or the fault is not about a character the
    // code page lacks.
    const char *nearForm = nullptr;
};

// Of two equal questions the later one is marked. The text with a zero character is built with its
// length given, because a plain literal would end at the zero.
const FindingRow FindingRows[] = {
    {"LessOrEqual",
     [](Draft &d) { d.questions[0].text = "x ≤ 3"; },
     {Field::Text, 1, 0},
     3,
     DraftFault::Uncodable,
     true,
     "<="},
    {"GreaterOrEqualInChoice",
     [](Draft &d) { d.questions[1].choices[2] = "≥ 5"; },
     {Field::Choice, 2, 3},
     1,
     DraftFault::Uncodable,
     true,
     ">="},
    {"NotEqualInTitle", [](Draft &d) { d.title = "a≠b"; }, {Field::Title, 0, 0}, 2, DraftFault::Uncodable, true, "<>"},
    {"MinusSign",
     [](Draft &d) { d.secondLine = "−5"; },
     {Field::SecondLine, 0, 0},
     1,
     DraftFault::Uncodable,
     true,
     "-"},
    {"GreekLetter",
     [](Draft &d) { d.questions[0].text = "Число π"; },
     {Field::Text, 1, 0},
     7,
     DraftFault::Uncodable,
     true},
    {"CharacterOutsideTheBasicPlane",
     [](Draft &d) { d.questions[0].choices[0] = "ab😀"; },
     {Field::Choice, 1, 1},
     3,
     DraftFault::Uncodable,
     true},
    {"LineFeed",
     [](Draft &d) { d.questions[1].text = "Рядок\nще"; },
     {Field::Text, 2, 0},
     6,
     DraftFault::LineBreak,
     true},
    {"CarriageReturnInTitle", [](Draft &d) { d.title = "a\r"; }, {Field::Title, 0, 0}, 2, DraftFault::LineBreak, true},
    {"CtrlZ",
     [](Draft &d) { d.questions[0].choices[4] = "a\x1A"; },
     {Field::Choice, 1, 5},
     2,
     DraftFault::EndMark,
     true},
    {"Nul",
     [](Draft &d) { d.questions[0].text = std::string("a\0b", 3); },
     {Field::Text, 1, 0},
     2,
     DraftFault::Unshown,
     false},
    {"UnassignedByte",
     [](Draft &d) { d.questions[0].text = "a\u0098"; },
     {Field::Text, 1, 0},
     2,
     DraftFault::Unshown,
     false},
    {"EmptyQuestion",
     [](Draft &d) { d.questions[1].text.clear(); },
     {Field::Text, 2, 0},
     0,
     DraftFault::EmptyQuestion,
     true},
    {"BlankQuestion",
     [](Draft &d) { d.questions[1].text = " \t"; },
     {Field::Text, 2, 0},
     0,
     DraftFault::BlankQuestion,
     false},
    {"EmptyChoice",
     [](Draft &d) { d.questions[0].choices[2].clear(); },
     {Field::Choice, 1, 3},
     0,
     DraftFault::EmptyChoice,
     false},
    {"BlankChoice",
     [](Draft &d) { d.questions[0].choices[2] = "  "; },
     {Field::Choice, 1, 3},
     0,
     DraftFault::BlankChoice,
     false},
    {"DuplicateQuestion",
     [](Draft &d) { d.questions[1].text = d.questions[0].text; },
     {Field::Text, 2, 0},
     0,
     DraftFault::DuplicateQuestion,
     false},
    {"NoRightChoice",
     [](Draft &d) { d.questions[1].key = 0; },
     {Field::Key, 2, 0},
     0,
     DraftFault::KeyOutOfRange,
     false},
    {"KeySeven", [](Draft &d) { d.questions[0].key = 7; }, {Field::Key, 1, 0}, 0, DraftFault::KeyOutOfRange, false},
    {"FortyOneQuestions",
     [](Draft &d) {
         // Adds 39 questions to the two there are. The number in each text keeps them different,
         // so no finding of a duplicate joins the one expected.
         for (int n = 3; n <= 41; ++n)
             d.questions.push_back({"Питання " + std::to_string(n), {"1", "2", "3", "4", "5"}, 1});
     },
     {Field::Text, 41, 0},
     0,
     DraftFault::TooManyQuestions,
     true},
    {"NoQuestions", [](Draft &d) { d.questions.clear(); }, {Field::Test, 0, 0}, 0, DraftFault::NoQuestions, false},
};

void PrintTo(const FindingRow &row, std::ostream *out)
{
    *out << row.name;
}

class DraftFinding : public ::testing::TestWithParam<FindingRow> {};

TEST_P(DraftFinding, IsMarkedWhereItStands)
{
    const auto &row = GetParam();
    auto draft = cleanDraft();
    row.change(draft);
    const auto findings = findingsOf(draft);
    // Stops the test here if the count is wrong, since front() on an empty list is undefined. It
    // also proves that one fault does not bring a second finding with it.
    ASSERT_EQ(findings.size(), 1u);
    const auto &f = findings.front();
    EXPECT_EQ(f.place, row.place);
    EXPECT_EQ(f.position, row.position);
    EXPECT_EQ(f.fault, row.fault);
    EXPECT_EQ(stopsSave(f), row.stopsSave);
    // A missing near form and a null in the row both become an empty text, so they compare equal.
    EXPECT_EQ(f.nearForm.value_or(""), row.nearForm ? row.nearForm : "");
    EXPECT_FALSE(checker::messages::draftFinding(f).empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, DraftFinding, ::testing::ValuesIn(FindingRows),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(DraftFindingText, NamesThePlaceTheCharacterAndItsNearForm)
{
    // The place is worded with numbers from 1: questions[1].choices[1] is question 2, choice 2,
    // and "≤" is the third character after "x" and the space.
    auto draft = cleanDraft();
    draft.questions[1].choices[1] = "x ≤ 3";
    const auto f = findingsOf(draft).at(0);
    EXPECT_EQ(checker::messages::draftPlace(f), "питання 2, варіант 2, символ 3");
    EXPECT_EQ(checker::messages::draftFinding(f),
              "символ «≤» (U+2264) не має форми у Windows-1251, і програма показала б замість нього «?»; "
              "замініть його на «<=»");
}

// Each near form is written in the code page, where its character is not; the code page's own
// signs are never replaced.
TEST(NearForm, IsInTheCodePageAndItsCharacterIsNot)
{
    const std::pair<char32_t, const char *> forms[] = {
        {U'≤', "<="}, {U'≥', ">="}, {U'≠', "<>"}, {U'→', "->"}, {U'←', "<-"}, {U'−', "-"}, {U'ʼ', "’"},
    };
    for (const auto &[character, form] : forms) {
        EXPECT_EQ(checker::nearFormOf(character).value_or(""), form) << form;
        EXPECT_FALSE(quiz::cp1251Byte(character)) << form;
        // The form must survive the way into the code page and back unchanged, which shows that
        // each of its characters has a byte there.
        EXPECT_EQ(quiz::cp1251ToUtf8(quiz::utf8ToCp1251(form)), form);
    }
    for (const char32_t own : {U'…', U'–', U'—', U'«', U'’', U'№', U'€'}) {
        EXPECT_FALSE(checker::nearFormOf(own)) << static_cast<unsigned>(own);
        EXPECT_TRUE(quiz::cp1251Byte(own)) << static_cast<unsigned>(own);
    }
}

TEST(NearForm, ReplacementIsOneChangeAndLeavesTheRest)
{
    auto draft = cleanDraft();
    // Three fields get characters with near forms, and two signs are there to be left alone: "π",
    // which has no near form, and "…", which the code page holds.
    draft.title = "a ≥ b";
    draft.questions[0].text = "x ≤ 3 → π";
    draft.questions[1].choices[4] = "−1…";
    DraftHistory history(draft);
    history.apply(replaceNearForms(history.draft()));
    EXPECT_EQ(history.undoText(), "Замінити символи, яких немає у Windows-1251");
    EXPECT_EQ(history.draft().title, "a >= b");
    EXPECT_EQ(history.draft().questions[0].text, "x <= 3 -> π");
    EXPECT_EQ(history.draft().questions[1].choices[4], "-1…");
    // Only "π" is still reported, so the replacement has cleared all it could and left the rest to
    // the teacher.
    const auto left = findingsOf(history.draft());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].character, "π");
    history.undo();
    // One undo restores all three fields together.
    EXPECT_EQ(history.draft(), draft);
    // With nothing to replace the change is empty, even though the clean draft is full of the code
    // page's own signs.
    EXPECT_TRUE(replaceNearForms(cleanDraft()).empty());
}

} // namespace
