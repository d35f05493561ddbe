// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the code page table against Qt's ICU-backed decoder, a second opinion on all 256 bytes.
#include "quiz/cp1251.h"
#include "ui/cp1251text.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1251AgainstQt, EveryByteDecodesAlike)
{
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid())
        GTEST_SKIP() << "this Qt has no windows-1251 decoder";

    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString expected = decoder.decode(QByteArray(&byte, 1));
        EXPECT_FALSE(decoder.hasError()) << "byte " << b;
        const QByteArray expectedUtf8 = expected.toUtf8();
        EXPECT_EQ(quiz::cp1251ToUtf8(std::string(1, byte)), expectedUtf8.toStdString()) << "byte " << b;
    }
}

// The text on screen goes by the table; every byte gives the character the code page has for it.
TEST(Cp1251Text, EveryByteConvertsAsByItself)
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);

    const QString text = ui::fromTestText(bytes);

    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text[b].unicode(), quiz::cp1251CodeUnit(static_cast<unsigned char>(b))) << "byte " << b;
}

} // namespace
