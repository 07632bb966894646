/*
 * Pins down how retryAfterTime turns a Retry-After header into an absolute moment, reading either
 * a count of seconds or an HTTP date relative to a given now.
 */
#include "net/retry_after.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "support/qt_printers.h"

namespace holdara {
namespace {

// A fixed UTC instant, so every expectation is an offset from it.
const QDateTime now(QDate(2026, 3, 9), QTime(15, 0), QTimeZone::utc());

// The +0100 date is 15:05 UTC, which is now plus 300 s. Zero, negative, fractional, past and
// impossible values yield nothing. A 26-digit count is clamped to one year, while the 100-digit
// header yields nothing at all.
TEST(RetryAfterTest, ReadsSecondsAndHttpDates) {
    const struct {
        QByteArray header;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"120", now.addSecs(120)},
        {" 30 ", now.addSecs(30)},
        {"Mon, 09 Mar 2026 15:05:00 GMT", now.addSecs(300)},
        {"9 Mar 2026 16:05:00 +0100", now.addSecs(300)},
        // The delay of a year stands in for anything longer.
        {"99999999999999999999999999", now.addSecs(366LL * 24 * 3600)},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"soon", std::nullopt},
        {"Mon, 09 Mar 2026 14:00:00 GMT", std::nullopt},
        {"Mon, 32 Mar 2026 14:00:00 GMT", std::nullopt},
        {QByteArray(100, '1'), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(retryAfterTime(c.header, now), c.expected) << c.header.constData();
    }
}

}  // namespace
}  // namespace holdara
