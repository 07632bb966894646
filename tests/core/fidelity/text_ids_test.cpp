/*
 * Tests TextIds, which numbers texts from 1 in order of first appearance, case-sensitively. The
 * UTF-8 and QString forms of the same characters get one number.
 */
#include "fidelity/text_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace holdara {
namespace {

TEST(TextIds, numbersTextsInOrderOfFirstAppearance) {
    TextIds ids;
    EXPECT_EQ(ids.idOf(u"AAPL"), 1u);
    EXPECT_EQ(ids.idOf(u"MSFT"), 2u);
    EXPECT_EQ(ids.idOf(u"AAPL"), 1u);
    EXPECT_EQ(ids.idOf(u"aapl"), 3u);
    EXPECT_EQ(ids.idOf(u""), 4u);
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.text(2), u"MSFT");
}

TEST(TextIds, utf8AndQtTextsOfTheSameCharactersShareANumber) {
    TextIds ids;
    // Texts on either side of 64 characters are each looked up through both forms.
    const QString long64(64, u'7');
    const QString long65(65, u'7');
    for (const QString& text : {QStringLiteral("X100001"), QStringLiteral("Zürich 401(k)"),
                                QStringLiteral("💼"), long64, long65}) {
        const QByteArray utf8 = text.toUtf8();
        const uint32_t id = ids.idOf(text);
        EXPECT_EQ(ids.idOfUtf8(std::string_view(utf8.data(), size_t(utf8.size()))), id)
            << text.toStdString();
        EXPECT_EQ(ids.text(id), text);
    }
    EXPECT_EQ(ids.size(), 5u);
}

TEST(TextIds, keepsEveryNumberWhileGrowing) {
    TextIds ids;
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(ids.idOf(QString::number(i)), uint32_t(i + 1));
    // The UTF-8 lookups find the numbers the QString lookups gave and add none, so the size stays
    // 5000.
    for (int i = 0; i < 5000; ++i) {
        const std::string text = std::to_string(i);
        ASSERT_EQ(ids.idOfUtf8(text), uint32_t(i + 1));
    }
    EXPECT_EQ(ids.size(), 5000u);
}

}  // namespace
}  // namespace holdara
