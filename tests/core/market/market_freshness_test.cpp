#include "market/market_freshness.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara {
namespace {

using namespace std::chrono_literals;

QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(MarketFreshnessTest, FiguresReadAfterTheCloseStandUntilTheNextOpen) {
    const struct {
        const char* readAt;
        const char* at;
        bool fresh;
    } cases[] = {
        // After the early close of the day after Thanksgiving, over the weekend.
        {"2026-11-27T13:05:00-05:00", "2026-11-28T12:00:00-05:00", true},
        {"2026-11-27T13:05:00-05:00", "2026-11-30T09:29:59-05:00", true},
        {"2026-11-27T13:05:00-05:00", "2026-11-30T09:30:00-05:00", false},
        // Read at the close itself: the closing figures.
        {"2026-11-27T13:00:00-05:00", "2026-11-27T20:00:00-05:00", true},
        // Read in the session, looked at after its close.
        {"2026-11-27T12:59:00-05:00", "2026-11-27T13:00:00-05:00", false},
        {"2026-11-27T12:59:00-05:00", "2026-11-28T10:00:00-05:00", false},
        // Across a holiday.
        {"2026-11-25T16:30:00-05:00", "2026-11-26T12:00:00-05:00", true},
        {"2026-11-25T16:30:00-05:00", "2026-11-27T09:45:00-05:00", false},
        // Before the open, the previous close still stands.
        {"2026-11-25T08:00:00-05:00", "2026-11-25T09:15:00-05:00", true},
        // Over the spring switch: Monday's open is 13:30 UTC, not 14:30.
        {"2026-03-06T16:05:00-05:00", "2026-03-09T13:29:00Z", true},
        {"2026-03-06T16:05:00-05:00", "2026-03-09T13:30:00Z", false},
        // Read after the time asked about.
        {"2026-11-28T12:00:00-05:00", "2026-11-28T11:00:00-05:00", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(figuresFresh(at(c.readAt), at(c.at), 1h), c.fresh) << c.readAt << " at " << c.at;
    }
}

TEST(MarketFreshnessTest, InTheSessionFiguresAgeByTheGivenInterval) {
    const struct {
        const char* readAt;
        const char* at;
        std::chrono::seconds maxAge;
        bool fresh;
    } cases[] = {
        {"2026-11-24T10:00:00-05:00", "2026-11-24T10:59:59-05:00", 1h, true},
        {"2026-11-24T10:00:00-05:00", "2026-11-24T11:00:00-05:00", 1h, false},
        {"2026-11-24T10:00:00-05:00", "2026-11-24T11:00:00-05:00", 2h, true},
        // Read before the open: the session has moved the figures since.
        {"2026-11-24T09:29:00-05:00", "2026-11-24T09:31:00-05:00", 1h, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(figuresFresh(at(c.readAt), at(c.at), c.maxAge), c.fresh)
            << c.readAt << " at " << c.at;
    }
}

TEST(MarketFreshnessTest, FiguresNeverReadAreNotFresh) {
    EXPECT_FALSE(figuresFresh(QDateTime(), at("2026-11-28T12:00:00-05:00"), 1h));
}

}  // namespace
}  // namespace holdara
