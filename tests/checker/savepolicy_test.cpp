// SPDX-License-Identifier: GPL-3.0-or-later
// The save into the test's own folder over a disk in memory: stopped after each of its steps, as
// a killed process leaves the disk, and with each of its calls failing in turn, the folder must
// open as the old test whole, the new one whole or not at all, and the next opening must make a
// whole test of it and say which.
#include "tests/checker/copysystem_fake.h"
#include "checker/messages.h"
#include "checker/testsave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using checker::Recovery;
using checker::SavedTest;
using checker::SaveOutcome;
using copyfake::disk;
using copyfake::Nodes;
using Found = Recovery::Found;
using Result = SaveOutcome::Result;

const std::string Folder = "/disk/test";
const std::vector<std::string> LoadOrder = {"test.tst", "kod.txt", "vop.txt", "otv.txt"};
const std::vector<std::string> Others = {"/disk/test/notes.doc", "/disk/test/other.tst.bak"};

const SavedTest Before{"test.tst", "Old\r\n", "1\r\n", "Q1\r\n", "A\r\nB\r\nC\r\nD\r\nE\r\n"};

std::vector<std::string> inLoadOrder(const SavedTest &test)
{
    return {test.title, test.keys, test.questions, test.answers};
}

void lay()
{
    disk() = {};
    for (const char *folder : {"/disk", "/disk/test"})
        disk().nodes[folder] = {true, {}, disk().nextIndex++};
    const auto bytes = inLoadOrder(Before);
    for (std::size_t i = 0; i < LoadOrder.size(); ++i)
        disk().nodes[Folder + "/" + LoadOrder[i]] = {false, bytes[i], disk().nextIndex++, 0600 + 040 * unsigned(i)};
    for (const auto &other : Others)
        disk().nodes[other] = {false, "kept", disk().nextIndex++};
}

// The disk as a killed save left it, nothing failing.
void leave(const Nodes &nodes)
{
    const auto next = disk().nextIndex;
    disk() = {};
    disk().nodes = nodes;
    disk().nextIndex = next;
}

enum class Loads { Old, New, Nothing, Mix };

// What the program would load from the folder: the files in its order, up to the first missing.
Loads loads(const Nodes &nodes, const SavedTest &saved)
{
    std::vector<std::string> read;
    for (const auto &name : LoadOrder) {
        const auto found = nodes.find(Folder + "/" + name);
        if (found == nodes.end())
            break;
        read.push_back(found->second.bytes);
    }
    if (read.empty())
        return Loads::Nothing;
    if (read == inLoadOrder(Before))
        return Loads::Old;
    return read == inLoadOrder(saved) ? Loads::New : Loads::Mix;
}

// Nothing of a save left in the folder, and the other files as they were.
void expectTidy(const Nodes &nodes, const Nodes &before)
{
    for (const auto &[key, node] : nodes)
        EXPECT_EQ(key.find(".kvartol-save"), std::string::npos) << key;
    for (const auto &other : Others) {
        ASSERT_TRUE(nodes.contains(other)) << other;
        EXPECT_EQ(nodes.at(other).bytes, before.at(other).bytes);
        EXPECT_EQ(nodes.at(other).index, before.at(other).index);
    }
}

struct Row {
    const char *name;
    SavedTest saved;
};

SavedTest changed(void (*change)(SavedTest &))
{
    SavedTest test = Before;
    change(test);
    return test;
}

const Row Rows[] = {
    {"AllFour", {"test.tst", "New\r\n", "2\r\n3\r\n", "Q1\r\nQ2\r\n", std::string(10, 'x')}},
    {"QuestionsOnly", changed([](SavedTest &t) { t.questions = "Q9\r\n"; })},
    {"TitleOnly", changed([](SavedTest &t) { t.title = "Other\r\nline\r\n"; })},
    {"KeysAndAnswers", changed([](SavedTest &t) {
         t.keys = "5\r\n";
         t.answers = "1\r\n2\r\n3\r\n4\r\n5\r\n";
     })},
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

class SaveStopped : public ::testing::TestWithParam<Row> {};

// Every state a kill can leave: the disk after each call that changed it.
TEST_P(SaveStopped, AtEachStepLeavesAWholeTestThatRecoveryFinds)
{
    const SavedTest &saved = GetParam().saved;
    lay();
    const Nodes before = disk().nodes;
    disk().recording = true;
    ASSERT_EQ(checker::saveInPlace(Folder, saved).result, Result::Saved);
    std::vector<Nodes> states = disk().states;
    states.insert(states.begin(), before);
    ASSERT_GT(states.size(), 4U);
    bool newSeen = false;
    for (std::size_t step = 0; step < states.size(); ++step) {
        SCOPED_TRACE("killed after change " + std::to_string(step));
        EXPECT_NE(loads(states[step], saved), Loads::Mix);
        leave(states[step]);
        const Recovery recovery = checker::recoverSave(Folder);
        const Loads now = loads(disk().nodes, saved);
        ASSERT_TRUE(now == Loads::Old || now == Loads::New);
        // Once the new test stands, no later step goes back to the old one.
        EXPECT_FALSE(newSeen && now == Loads::Old);
        newSeen = now == Loads::New;
        const bool leftSomething = recovery.found != Found::Nothing;
        EXPECT_EQ(leftSomething, step != 0 && step + 1 != states.size());
        if (leftSomething) {
            EXPECT_EQ(recovery.found, now == Loads::New ? Found::NewFinished : Found::OldKept);
            EXPECT_FALSE(checker::messages::recoveryTold(recovery).empty());
        }
        expectTidy(disk().nodes, before);
    }
}

// Each call of the save failing in turn; a failure before the first file is replaced leaves the
// disk as it was, one after it a folder the next opening finishes.
TEST_P(SaveStopped, ByEachFailingCallLeavesAWholeTestThatRecoveryFinds)
{
    const SavedTest &saved = GetParam().saved;
    lay();
    ASSERT_EQ(checker::saveInPlace(Folder, saved).result, Result::Saved);
    const int calls = disk().calls;
    for (int failing = 0; failing < calls; ++failing) {
        SCOPED_TRACE("call " + std::to_string(failing) + " fails");
        lay();
        const Nodes before = disk().nodes;
        disk().failAt = failing;
        disk().failWith = EIO;
        const SaveOutcome outcome = checker::saveInPlace(Folder, saved);
        EXPECT_NE(loads(disk().nodes, saved), Loads::Mix);
        EXPECT_FALSE(checker::messages::saveTold(outcome).empty());
        if (outcome.result == Result::NotWritten) {
            EXPECT_EQ(outcome.systemError, EIO);
            EXPECT_EQ(disk().nodes, before);
        } else {
            EXPECT_TRUE(outcome.result == Result::Unfinished || outcome.result == Result::Saved) << int(outcome.result);
        }
        disk().failAt = -1;
        const Recovery recovery = checker::recoverSave(Folder);
        if (outcome.result == Result::Unfinished) {
            EXPECT_EQ(recovery.found, Found::NewFinished);
        }
        const Loads now = loads(disk().nodes, saved);
        EXPECT_EQ(now, outcome.result == Result::NotWritten ? Loads::Old : Loads::New);
        expectTidy(disk().nodes, before);
    }
}

// A signal that comes before the first file is replaced takes the staging away and leaves the
// folder as it was; one after it waits until the new test is whole.
TEST_P(SaveStopped, ByASignalAtEachStepLeavesTheOldTestOrTheNewOne)
{
    const SavedTest &saved = GetParam().saved;
    lay();
    ASSERT_EQ(checker::saveInPlace(Folder, saved).result, Result::Saved);
    const int calls = disk().calls;
    std::set<Result> results;
    for (int comes = 0; comes <= calls; ++comes) {
        SCOPED_TRACE("the signal comes after call " + std::to_string(comes));
        lay();
        const Nodes before = disk().nodes;
        disk().endAfter = comes;
        const SaveOutcome outcome = checker::saveInPlace(Folder, saved);
        results.insert(outcome.result);
        if (outcome.result == Result::Interrupted)
            EXPECT_EQ(disk().nodes, before);
        else
            EXPECT_EQ(outcome.result, Result::Saved);
        EXPECT_EQ(loads(disk().nodes, saved), outcome.result == Result::Saved ? Loads::New : Loads::Old);
        expectTidy(disk().nodes, before);
    }
    EXPECT_EQ(results, (std::set<Result>{Result::Interrupted, Result::Saved}));
}

// What the save leaves when it ends: the new bytes, each replaced file with its old mode, the
// files whose bytes did not change the very same files.
TEST_P(SaveStopped, WhenItEndsHoldsTheNewTestAndKeepsTheRest)
{
    const SavedTest &saved = GetParam().saved;
    lay();
    const Nodes before = disk().nodes;
    const SaveOutcome outcome = checker::saveInPlace(Folder, saved);
    ASSERT_EQ(outcome.result, Result::Saved);
    EXPECT_EQ(loads(disk().nodes, saved), Loads::New);
    const auto oldBytes = inLoadOrder(Before);
    const auto newBytes = inLoadOrder(saved);
    std::vector<std::string> written;
    for (std::size_t i = 0; i < LoadOrder.size(); ++i) {
        const std::string key = Folder + "/" + LoadOrder[i];
        EXPECT_EQ(disk().nodes.at(key).mode, before.at(key).mode) << key;
        if (oldBytes[i] == newBytes[i])
            EXPECT_EQ(disk().nodes.at(key).index, before.at(key).index) << key;
        else
            written.push_back(LoadOrder[i]);
    }
    EXPECT_EQ(outcome.written, written);
    expectTidy(disk().nodes, before);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveStopped, ::testing::ValuesIn(Rows),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(SaveInPlace, WithoutAChangeWritesNothing)
{
    lay();
    const Nodes before = disk().nodes;
    const SaveOutcome outcome = checker::saveInPlace(Folder, Before);
    EXPECT_EQ(outcome.result, Result::Unchanged);
    EXPECT_EQ(disk().calls, 0);
    EXPECT_EQ(disk().nodes, before);
}

TEST(SaveInPlace, OnAFullDiskLeavesTheFolderAsItWas)
{
    lay();
    const Nodes before = disk().nodes;
    disk().failing = {{"write", {ENOSPC, 1}}};
    const SaveOutcome outcome = checker::saveInPlace(Folder, Rows[0].saved);
    EXPECT_EQ(outcome.result, Result::NotWritten);
    EXPECT_EQ(outcome.path, "kod.txt");
    EXPECT_EQ(disk().nodes, before);
    EXPECT_NE(checker::messages::saveTold(outcome).find("немає вільного місця"), std::string::npos)
        << checker::messages::saveTold(outcome);
}

// A missing file is written as a changed one, and the folder gains nothing else.
TEST(SaveInPlace, WritesAFileTheFolderLacked)
{
    lay();
    disk().nodes.erase(Folder + "/otv.txt");
    const Nodes before = disk().nodes;
    const SaveOutcome outcome = checker::saveInPlace(Folder, Before);
    EXPECT_EQ(outcome.result, Result::Saved);
    EXPECT_EQ(outcome.written, std::vector<std::string>{"otv.txt"});
    EXPECT_EQ(loads(disk().nodes, Before), Loads::Old);
    expectTidy(disk().nodes, before);
}

// A save stopped half way is finished first by the next one, which then writes its own bytes.
TEST(SaveInPlace, FinishesAnEarlierSaveFirst)
{
    lay();
    disk().recording = true;
    ASSERT_EQ(checker::saveInPlace(Folder, Rows[0].saved).result, Result::Saved);
    // Killed while the title file is away and the data files are being replaced.
    const auto halfWay = std::find_if(disk().states.begin(), disk().states.end(),
                                      [](const Nodes &nodes) { return loads(nodes, Rows[0].saved) == Loads::Nothing; });
    ASSERT_NE(halfWay, disk().states.end());
    const Nodes state = *halfWay;
    leave(state);
    const SaveOutcome outcome = checker::saveInPlace(Folder, Rows[1].saved);
    EXPECT_EQ(outcome.result, Result::Saved);
    EXPECT_EQ(outcome.recovered.found, Found::NewFinished);
    EXPECT_EQ(outcome.recovered.titleName, "test.tst");
    EXPECT_EQ(checker::messages::saveTold(outcome),
              "Попереднє збереження тесту «test.tst» перервалося посередині; його завершено: у теці нова версія "
              "тесту, уся. Тест збережено; записано «test.tst», «kod.txt», «vop.txt», «otv.txt».");
    EXPECT_EQ(loads(disk().nodes, Rows[1].saved), Loads::New);
}

// Where the staging folder's files cannot be put in place, the folder stays one that opens as no
// test (never a mix), the save is not made over it, and the message says why.
TEST(SaveInPlace, RefusesWhileAnEarlierSaveCannotBeFinished)
{
    lay();
    disk().failing = {{"renameOver", {EACCES, 2}}};
    ASSERT_EQ(checker::saveInPlace(Folder, Rows[0].saved).result, Result::Unfinished);
    disk().failing = {{"renameOver", {EACCES}}};
    const SaveOutcome outcome = checker::saveInPlace(Folder, Rows[1].saved);
    EXPECT_EQ(outcome.result, Result::RecoveryFailed);
    EXPECT_EQ(outcome.recovered.found, Found::CannotFinish);
    EXPECT_EQ(loads(disk().nodes, Rows[0].saved), Loads::Nothing);
    const std::string told = checker::messages::saveTold(outcome);
    EXPECT_NE(told.find("немає дозволу"), std::string::npos) << told;
    disk().failing.clear();
    EXPECT_EQ(checker::recoverSave(Folder).found, Found::NewFinished);
    EXPECT_EQ(loads(disk().nodes, Rows[0].saved), Loads::New);
}

TEST(SaveInPlace, RefusesATitleNameTheTestCannotHave)
{
    for (const char *name : {"", "kod.txt", "VOP.TXT", "a/b.tst", ".kvartol-save"}) {
        lay();
        SavedTest test = Rows[0].saved;
        test.titleName = name;
        EXPECT_EQ(checker::saveInPlace(Folder, test).result, Result::BadTitleName) << name;
        EXPECT_EQ(disk().calls, 0) << name;
    }
}

} // namespace
