// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/apptitle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs quiz::applicationTitleFor over pairs of a path and the title expected for it. The suite at
// the end supplies the pairs, PrintTo names a failing one by its path, and the single test body
// compares the strings byte for byte. The rows are independent, so one can be added without
// touching the rest.
struct TitleCase {
    std::string path;
    std::string title;
};

void PrintTo(const TitleCase &c, std::ostream *os)
{
    *os << '"' << c.path << '"';
}

class ApplicationTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithOnlyTheFirstLetterKept)
{
    EXPECT_EQ(quiz::applicationTitleFor(GetParam().path), GetParam().title);
}

// Backslashes part folders just as slashes do. The first letter keeps its case, so "kvartol" stays
// small, and a name that starts with its dot gives an empty title. Bytes that are not UTF-8 come
// through unchanged.
INSTANTIATE_TEST_SUITE_P(Names, ApplicationTitle,
                         ::testing::Values(TitleCase{"/usr/local/bin/KVARTOL", "Kvartol"},
                                           TitleCase{"C:\\Tests\\KVARTOL.EXE", "Kvartol"},
                                           TitleCase{"KVARTOL", "Kvartol"}, TitleCase{"kvartol", "kvartol"},
                                           TitleCase{"/opt/My.Quiz.Tool", "My"}, TitleCase{"/opt/.hidden", ""},
                                           TitleCase{"/opt/ТЕСТ-2", "Тест-2"}, TitleCase{"/opt/ҐЄЇІ", "Ґєїі"},
                                           TitleCase{"/opt/A\xFF\xFE", "A\xFF\xFE"},
                                           // Every letter lowers by Unicode's rules, not only Latin and Cyrillic ones.
                                           TitleCase{"/opt/ÉCOLE.bin", "École"}, TitleCase{"/opt/ΑΛΦΑ", "Αλφα"},
                                           TitleCase{"/opt/ĀĂĄ", "Āăą"}, TitleCase{"/opt/XİI", "Xii"},
                                           TitleCase{"/opt/ԱՐԵՎ", "Արեվ"}, TitleCase{"/opt/X𐐀", "X𐐨"},
                                           TitleCase{"/opt/ǄǄ", "Ǆǆ"}, TitleCase{"/opt/Ⅻ1", "Ⅻ1"}));

} // namespace
