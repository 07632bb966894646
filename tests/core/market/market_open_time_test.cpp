#include "market/market_open_time.h"

#include <gtest/gtest.h>

namespace holdara {
namespace {

QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(MarketOpenTimeTest, CountsOnlyTheRegularSessionsBetweenTwoTimes) {
    const struct {
        const char* from;
        const char* to;
        qint64 seconds;
    } cases[] = {
        {"2026-12-17T10:00:00-05:00", "2026-12-17T11:30:00-05:00", 5400},
        // Before the open and after the close count nothing.
        {"2026-12-17T07:00:00-05:00", "2026-12-17T09:45:00-05:00", 900},
        {"2026-12-17T15:30:00-05:00", "2026-12-17T20:00:00-05:00", 1800},
        // A weekend and Christmas in between.
        {"2026-12-18T16:20:00-05:00", "2026-12-21T09:30:00-05:00", 0},
        {"2026-12-24T12:00:00-05:00", "2026-12-28T10:00:00-05:00", 3600 + 1800},
        // The early close of the day after Thanksgiving.
        {"2026-11-27T09:30:00-05:00", "2026-11-27T18:00:00-05:00", 12600},
        // Over the spring switch: Monday opens at 13:30 UTC.
        {"2026-03-06T16:05:00-05:00", "2026-03-09T14:30:00Z", 3600},
        // Backwards, or the same instant.
        {"2026-12-17T11:00:00-05:00", "2026-12-17T10:00:00-05:00", 0},
        {"2026-12-17T11:00:00-05:00", "2026-12-17T11:00:00-05:00", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(marketOpenSeconds(at(c.from), at(c.to)), c.seconds) << c.from << " to " << c.to;
    }
}

TEST(MarketOpenTimeTest, AFarOffStartCountsAYearAtMost) {
    const QDateTime to = at("2026-12-17T16:00:00-05:00");
    const qint64 year = marketOpenSeconds(to.addDays(-366), to);
    EXPECT_GT(year, 240 * 6.5 * 3600);
    EXPECT_LT(year, 260 * 6.5 * 3600);
    EXPECT_EQ(marketOpenSeconds(at("1900-01-01T00:00:00Z"), to), year);
    EXPECT_EQ(marketOpenSeconds(QDateTime(), to), 0);
}

}  // namespace
}  // namespace holdara
