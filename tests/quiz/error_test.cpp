// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks when quiz::withFullStop ends a message with a full stop. The last byte decides: above '.'
// (0x2E) a stop is added, otherwise the message stays as it is.
struct StopCase {
    std::string message;
    std::string shown;
};

void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << '"' << c.message << '"';
}

class WithFullStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(WithFullStop, AddsAStopOnlyAfterCodesAboveTheFullStop)
{
    EXPECT_EQ(quiz::withFullStop(GetParam().message), GetParam().shown);
}

// '/' is 0x2F and gets a stop; '-' is 0x2D and does not. Cyrillic letters and » end in UTF-8 bytes
// above 0x7F, which must compare as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Endings, WithFullStop,
    ::testing::Values(StopCase{"", ""}, StopCase{"File not found", "File not found."},
                      StopCase{"I/O error 5", "I/O error 5."}, StopCase{"Done.", "Done."}, StopCase{"Stop!", "Stop!"},
                      StopCase{"'3 '", "'3 '"}, StopCase{"a-", "a-"}, StopCase{"a,", "a,"}, StopCase{"a/", "a/."},
                      StopCase{"50 %", "50 %"},
                      StopCase{"'' is not a valid integer value", "'' is not a valid integer value."},
                      StopCase{"Файл vop.txt містить більше 40 питань", "Файл vop.txt містить більше 40 питань."},
                      StopCase{"«лапки»", "«лапки»."}));

} // namespace
