/*
 * Tests sumOfBrokers, which combines several broker snapshots, each paired with a health outcome,
 * into one snapshot or none. Totals and day changes add up, and the day's percent is worked out
 * from the summed change over the summed starting value. The sum's health takes the worst state
 * among the brokers and the oldest time, and it is filed under the broker with that worst state.
 * There is no sum unless every broker listed keeps figures and more than one is given.
 */
#include "model/brokers_sum.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara {
namespace {

const QDateTime early = QDateTime::fromString("2026-12-16T10:50:00Z", Qt::ISODate);
const QDateTime late = QDateTime::fromString("2026-12-16T11:20:00Z", Qt::ISODate);

// Builds a snapshot that holds figures, with a current health whose time is the read time.
PortfolioSnapshot kept(BrokerKind broker, double total, double change, const QDateTime& read) {
    PortfolioSnapshot snapshot;
    snapshot.broker = broker;
    snapshot.updatedAt = read;
    snapshot.totalValue = total;
    snapshot.dayChangeValue = change;
    snapshot.health = SnapshotHealth{HealthState::current, read, {}, {}};
    return snapshot;
}

// With 60000 and 40000, and changes of 500 and -100, the total is 100000 and the change is 400, so
// the percent is 400 / 99600 * 100, about 0.4016.
TEST(BrokersSumTest, TotalsChangeAndTheDaysPercentOfTheStartingValue) {
    const PortfolioSnapshot fidelity = kept(BrokerKind::fidelity, 60000, 500, late);
    const PortfolioSnapshot publicBroker = kept(BrokerKind::publicBroker, 40000, -100, early);
    const auto sum =
        sumOfBrokers({{&fidelity, fidelity.outcome()}, {&publicBroker, publicBroker.outcome()}});
    ASSERT_TRUE(sum);
    EXPECT_DOUBLE_EQ(sum->totalValue, 100000);
    EXPECT_DOUBLE_EQ(sum->dayChangeValue, 400);
    // 400 ÷ (100,000 − 400), not the mean of the brokers' percents.
    EXPECT_DOUBLE_EQ(sum->dayChangePercent, 400.0 / 99600 * 100);
    EXPECT_TRUE(sum->positions.isEmpty());
    EXPECT_EQ(sum->outcome().state, HealthState::current);
    // The sum's time is early, the older of the two read times, even though the later snapshot
    // holds the larger total.
    EXPECT_EQ(sum->outcome().valuesAsOf, early);
    EXPECT_EQ(sum->updatedAt, early);
}

TEST(BrokersSumTest, TheWorseHealthWithTheOlderTime) {
    const struct {
        const char* name;
        HealthState fidelity;
        HealthState publicBroker;
        HealthState sum;
        BrokerKind filedUnder;
    } cases[] = {
        {"both current", HealthState::current, HealthState::current, HealthState::current,
         BrokerKind::fidelity},
        {"one refreshing", HealthState::current, HealthState::refreshing, HealthState::refreshing,
         BrokerKind::publicBroker},
        {"stale and offline", HealthState::stale, HealthState::offline, HealthState::offline,
         BrokerKind::publicBroker},
        {"session expired", HealthState::sessionExpired, HealthState::offline,
         HealthState::sessionExpired, BrokerKind::fidelity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PortfolioSnapshot fidelity = kept(BrokerKind::fidelity, 1, 0, early);
        const PortfolioSnapshot publicBroker = kept(BrokerKind::publicBroker, 1, 0, late);
        // The outcomes passed here differ from the snapshots' own health, and the sum follows the
        // outcomes that were passed.
        const auto sum = sumOfBrokers({{&fidelity, {c.fidelity, early, {}, {}}},
                                       {&publicBroker, {c.publicBroker, late, {}, {}}}});
        ASSERT_TRUE(sum);
        EXPECT_EQ(sum->outcome().state, c.sum);
        EXPECT_EQ(sum->outcome().valuesAsOf, early);
        // When the states tie, as in "both current", the sum is filed under the first broker
        // listed.
        EXPECT_EQ(sum->broker, c.filedUnder);
    }
}

TEST(BrokersSumTest, NoneUnlessEveryBrokerKeepsFigures) {
    const PortfolioSnapshot fidelity = kept(BrokerKind::fidelity, 60000, 500, late);
    const PortfolioSnapshot setUp = PortfolioSnapshot::setup(BrokerKind::publicBroker);
    // A broker still in setup keeps no figures, so no sum is made; a single broker or an empty
    // list also gives none.
    EXPECT_FALSE(sumOfBrokers({{&fidelity, fidelity.outcome()}, {&setUp, setUp.outcome()}}));
    EXPECT_FALSE(sumOfBrokers({{&fidelity, fidelity.outcome()}}));
    EXPECT_FALSE(sumOfBrokers({}));

    // A failed refresh that kept the figures still counts them.
    PortfolioSnapshot failed = kept(BrokerKind::publicBroker, 10, 1, early);
    // An error status with offline health still adds its figures, 60000 + 10 = 60010, and passes
    // the offline state on to the sum.
    failed.status = SnapshotStatus::error;
    failed.health = SnapshotHealth{HealthState::offline, early, {}, {}};
    const auto sum = sumOfBrokers({{&fidelity, fidelity.outcome()}, {&failed, failed.outcome()}});
    ASSERT_TRUE(sum);
    EXPECT_DOUBLE_EQ(sum->totalValue, 60010);
    EXPECT_EQ(sum->outcome().state, HealthState::offline);
}

}  // namespace
}  // namespace holdara
