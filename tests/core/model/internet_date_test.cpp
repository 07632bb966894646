/*
 * Tests that parseInternetDateTime accepts only the strict form and returns the instant, and that
 * formatInternetDateTime writes UTC to the whole second. The strict form has a capital T, a
 * capital Z or a colon offset, and an optional fraction.
 */
#include "model/internet_date.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QTimeZone>

namespace holdara {
namespace {

TEST(InternetDateTest, ParsesTheInternetForms) {
    const QDateTime base(QDate(2025, 3, 7), QTime(14, 5, 9), QTimeZone::utc());
    // Offsets convert to UTC. With +01:00 the local clock is an hour ahead, so the instant is 3600
    // s earlier. With -05:30 it is 5.5 h later, which is 5×3600+1800 s. A one-digit fraction .5 is
    // read as 500 ms.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2025-03-07T14:05:09Z", base},
        {"2025-03-07T14:05:09.250Z", base.addMSecs(250)},
        {"2025-03-07T14:05:09.250+01:00", base.addMSecs(250).addSecs(-3600)},
        {"2025-03-07T14:05:09-05:30", base.addSecs(5 * 3600 + 1800)},
        {"2025-03-07T14:05:09.5Z", base.addMSecs(500)},
    };
    for (const auto& c : cases) {
        const auto parsed = parseInternetDateTime(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

// Each text breaks one rule: space separator, no zone, lower-case t, offset without colon, empty
// fraction, impossible day, hour 24, unpadded month and day, trailing text, empty input, basic
// form without separators.
TEST(InternetDateTest, RejectsOtherForms) {
    for (const char* text : {"2025-03-07 14:05:09", "2025-03-07T14:05:09", "2025-03-07t14:05:09Z",
                             "2025-03-07T14:05:09+0100", "2025-03-07T14:05:09.Z",
                             "2025-02-30T14:05:09Z", "2025-03-07T24:05:09Z", "2025-3-7T14:05:09Z",
                             "2025-03-07T14:05:09Zjunk", "", "20250307T140509Z"}) {
        EXPECT_FALSE(parseInternetDateTime(text).has_value()) << text;
    }
}

TEST(InternetDateTest, FormatsInUtcWithoutFraction) {
    // 15:05:09.999 at +1 h is 14:05:09.999 UTC. The 999 ms are dropped, not rounded up, so the
    // text ends in 09Z.
    const QDateTime when(QDate(2025, 3, 7), QTime(15, 5, 9, 999), QTimeZone(3600));
    EXPECT_EQ(formatInternetDateTime(when), QStringLiteral("2025-03-07T14:05:09Z"));
}

}  // namespace
}  // namespace holdara
