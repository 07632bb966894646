/*
 * Tests historySeries, which turns a broker's stored records into points for a chosen range
 * measured back from a given now. Also tests storedHistorySeries, which does the same on the
 * shared folder's history file without creating it. Points older than the week are daily closes
 * carrying only their day, while points within the week keep their time.
 */
#include "store/history_series.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "store/history_store.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Monday 9 March 2026, 12:00 in New York.
const QDateTime now = utc("2026-03-09T16:00:00Z");

// Records figures at growing ages before now, plus two readings on one day, of which the later is
// that day's close.
void recordHistory(HistoryStore& store) {
    const struct {
        const char* at;
        double total;
    } records[] = {
        {"2024-12-02T20:00:00Z", 10},   // more than a year ago
        {"2025-06-02T20:00:00Z", 50},   // within the year
        {"2026-01-15T20:00:00Z", 100},  // within three months
        {"2026-02-20T20:00:00Z", 200},  // within the month
        {"2026-03-02T15:00:00Z", 300},  // more than a week ago, that day's close follows
        {"2026-03-02T20:00:00Z", 310}, {"2026-03-09T15:00:00Z", 400},  // today
    };
    for (const auto& r : records) {
        ASSERT_TRUE(
            store.record({BrokerKind::publicBroker, utc(r.at), r.total, 0, {}, {}}, utc(r.at)));
    }
}

TEST(HistorySeriesTest, EachRangeReachesBackItsOwnSpan) {
    QTemporaryDir dir;
    const auto store = HistoryStore::open(dir.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(store);
    recordHistory(*store);

    // Each range starts its own span before now. The week keeps the 310 close and today's 400 but
    // not the 300 reading that comes before its start. Each longer range adds the older closes
    // that fall inside it.
    const struct {
        HistoryRange range;
        QList<double> totals;
    } cases[] = {
        {HistoryRange::week, {310, 400}},
        {HistoryRange::month, {200, 310, 400}},
        {HistoryRange::threeMonths, {100, 200, 310, 400}},
        {HistoryRange::year, {50, 100, 200, 310, 400}},
        {HistoryRange::all, {10, 50, 100, 200, 310, 400}},
    };
    for (const auto& c : cases) {
        QList<double> totals;
        for (const ValuePoint& point :
             historySeries(*store, BrokerKind::publicBroker, c.range, now)) {
            totals.append(point.total);
        }
        EXPECT_EQ(totals, c.totals) << int(c.range);
    }
    // Closes carry their day; readings of the week their time too.
    const QList<ValuePoint> month =
        historySeries(*store, BrokerKind::publicBroker, HistoryRange::month, now);
    ASSERT_FALSE(month.isEmpty());
    EXPECT_EQ(month.first(), (ValuePoint{QDate(2026, 2, 20), {}, 200}));
    EXPECT_EQ(historySeries(*store, BrokerKind::publicBroker, HistoryRange::week, now).last(),
              (ValuePoint{QDate(2026, 3, 9), utc("2026-03-09T15:00:00Z"), 400}));
    // The other broker has no records, so even the full range is empty.
    EXPECT_TRUE(historySeries(*store, BrokerKind::fidelity, HistoryRange::all, now).isEmpty());
}

TEST(HistorySeriesTest, TheSharedFolderHistoryIsReadWithoutWriting) {
    const test::TempGroup group;
    // The source is fixed so that storedHistorySeries measures ranges from the same now as the
    // test above.
    Clock::setSource([] { return now; });
    // No history yet: nothing, and no file made.
    EXPECT_TRUE(storedHistorySeries(BrokerKind::publicBroker, HistoryRange::all).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(*HistoryStore::defaultPath()));
    {
        const auto store = HistoryStore::open(*HistoryStore::defaultPath());
        ASSERT_TRUE(store);
        recordHistory(*store);
    }
    EXPECT_EQ(storedHistorySeries(BrokerKind::publicBroker, HistoryRange::week).size(), 2);
    // An empty source is set back so that later tests do not see this fixed now.
    Clock::setSource({});
}

}  // namespace
}  // namespace holdara
