/*
 * Tests MoveAlerts::take, which takes a portfolio snapshot, its health, the alert settings and the
 * current time, and returns the broker's move and the holdings' moves to announce. Each case feeds
 * a sequence of looks through a single MoveAlerts and compares the announced labels in order. The
 * cases show that alerts come only on current figures read during a trading session, that each
 * label is announced once per trading day, and that a label is announced again only after its move
 * grows by another full threshold. The state kept by announced() seeds a new instance, which keeps
 * it only on the same day.
 */
#include "app/move_alerts.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <cmath>
#include <limits>
#include <vector>

#include "support/qt_printers.h"

namespace holdara {
namespace {

// A time on the exchange's clock. Thursday 2026-12-17 and Friday 2026-12-18
// are full sessions; 2026-12-19 is a Saturday, 2026-12-25 Christmas.
QDateTime ny(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("America/New_York")));
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct Holding {
    const char* symbol;
    double percent;
    double value;
};

// One refresh's figures, when they were read and what the user set.
struct Look {
    QDateTime now;
    double brokerPercent;
    std::vector<Holding> holdings;
    std::vector<const char*> announced;  // "Public" for the broker, else symbols
    HealthState state = HealthState::current;
    std::optional<QDateTime> readAt = std::nullopt;  // `now` when absent
};

// The fixed total value is what the broker's Move carries as its value.
PortfolioSnapshot snapshotOf(const Look& look) {
    PortfolioSnapshot snapshot;
    snapshot.broker = BrokerKind::publicBroker;
    snapshot.updatedAt = look.readAt.value_or(look.now);
    snapshot.totalValue = 40114.10;
    snapshot.dayChangePercent = look.brokerPercent;
    for (const Holding& holding : look.holdings) {
        Position position;
        position.symbol = QString::fromLatin1(holding.symbol);
        position.marketValue = holding.value;
        position.dayChangePercent = holding.percent;
        snapshot.positions.append(position);
    }
    return snapshot;
}

// The broker's label comes first, then the holdings in alert order, so comparisons check order as
// well.
std::vector<QString> labelsOf(const MoveAlert& alert) {
    std::vector<QString> labels;
    if (alert.broker) labels.push_back(alert.broker->label);
    for (const Move& move : alert.positions) labels.push_back(move.label);
    return labels;
}

std::vector<QString> labelsOf(const std::vector<const char*>& texts) {
    std::vector<QString> labels;
    for (const char* text : texts) labels.push_back(QString::fromLatin1(text));
    return labels;
}

TEST(MoveAlertsTest, AnnouncesEachLargeMoveOncePerDayAndAgainOnlyAfterAnotherThreshold) {
    // From the case with {true, 5, 0.5}, the fields are: on, broker threshold, holding threshold.
    const AlertSettings on{true, 2, 2};
    const struct {
        const char* name;
        AlertSettings settings;
        std::vector<Look> looks;
    } cases[] = {
        {"below, then past the threshold, either way",
         on,
         {{ny(17, 10), -1.9, {{"NVDA", 1.99, 100}}, {}},
          {ny(17, 11), -2.0, {{"NVDA", 2.0, 100}}, {"Public", "NVDA"}},
          {ny(17, 12), -3.1, {{"NVDA", 3.5, 100}}, {}}}},
        {"again after growing by another full threshold",
         on,
         {{ny(17, 10), 2.5, {{"NVDA", -2.5, 100}}, {"Public", "NVDA"}},
          {ny(17, 11), 4.4, {{"NVDA", -4.49, 100}}, {}},
          {ny(17, 12), 4.5, {{"NVDA", -6.4, 100}}, {"Public", "NVDA"}},
          {ny(17, 13), 6.0, {{"NVDA", -8.0, 100}}, {}},
          {ny(17, 14), 1.0, {{"NVDA", -1.0, 100}}, {}}}},
        {"once per trading day: the next session starts afresh",
         on,
         {{ny(17, 15), 3.0, {{"NVDA", 3.0, 100}}, {"Public", "NVDA"}},
          {ny(18, 9, 45), 3.0, {{"NVDA", 3.0, 100}}, {"Public", "NVDA"}}}},
        {"several holdings crossing at once come together, largest first",
         on,
         {{ny(17, 10),
           0.4,
           {{"AAPL", 2.1, 10}, {"NVDA", 6.4, 12480}, {"VTI", 0.3, 5}, {"AMD", -5.0, 7}},
           {"NVDA", "AMD", "AAPL"}}}},
        {"each holding has its own memory",
         on,
         {{ny(17, 10), 0, {{"AAPL", 2.1, 10}}, {"AAPL"}},
          {ny(17, 11), 0, {{"AAPL", 2.2, 10}, {"AMD", 2.2, 10}}, {"AMD"}}}},
        {"separate thresholds for the broker and the holdings",
         {true, 5, 0.5},
         {{ny(17, 10), 4.0, {{"AAPL", 0.66, 10}}, {"AAPL"}},
          {ny(17, 11), 5.0, {{"AAPL", 1.0, 10}}, {"Public"}},
          {ny(17, 12), 5.0, {{"AAPL", 1.16, 10}}, {"AAPL"}}}},
        {"off by default", AlertSettings{}, {{ny(17, 10), 9.0, {{"NVDA", 9.0, 100}}, {}}}},
        {"none while the figures are not current, nothing spent meanwhile",
         on,
         {{ny(17, 10), 3.0, {{"NVDA", 3.0, 1}}, {}, HealthState::stale},
          {ny(17, 10), 3.0, {{"NVDA", 3.0, 1}}, {}, HealthState::refreshing},
          {ny(17, 10), 3.0, {{"NVDA", 3.0, 1}}, {}, HealthState::offline},
          {ny(17, 10), 3.0, {{"NVDA", 3.0, 1}}, {}, HealthState::sessionExpired},
          {ny(17, 10, 5), 3.0, {{"NVDA", 3.0, 1}}, {"Public", "NVDA"}}}},
        {"none outside the session",
         on,
         {{ny(17, 9, 29), 3.0, {{"NVDA", 3.0, 1}}, {}},
          {ny(17, 16), 3.0, {{"NVDA", 3.0, 1}}, {}},
          {ny(19, 11), 3.0, {{"NVDA", 3.0, 1}}, {}},
          {ny(25, 11), 3.0, {{"NVDA", 3.0, 1}}, {}}}},
        {"none for figures read before today's session",
         on,
         {{ny(18, 9, 40), 3.0, {{"NVDA", 3.0, 1}}, {}, HealthState::current, ny(17, 16, 5)},
          {ny(18, 9, 40), 3.0, {{"NVDA", 3.0, 1}}, {}, HealthState::current, ny(18, 9, 0)},
          {ny(18, 9, 45), 3.0, {{"NVDA", 3.0, 1}}, {"Public", "NVDA"}}}},
        {"a change that is not finite never alerts",
         on,
         {{ny(17, 10), nan, {{"NVDA", nan, 1}, {"AMD", inf, 1}, {"TSLA", -inf, 1}}, {}},
          {ny(17, 11), inf, {{"NVDA", 3.0, nan}}, {}},
          {ny(17, 12), 2.5, {{"NVDA", 3.0, 1}}, {"Public", "NVDA"}}}},
    };
    // Traced for the second case: 2.5 is announced, so the next bar is 2.5+2=4.5, which 4.4 misses
    // and 4.5 reaches. The holding's bar is 4.5, which -4.49 misses and -6.4 passes. The bars then
    // move to 6.5 and 8.4, which 6.0 and -8.0 miss. Largest first means by size of the change:
    // 6.4, -5.0, 2.1, not by value.
    for (const auto& c : cases) {
        MoveAlerts alerts;
        int index = 0;
        for (const Look& look : c.looks) {
            const PortfolioSnapshot snapshot = snapshotOf(look);
            // Health carries the look's state and the snapshot's read time; the last two fields
            // are left empty.
            const SnapshotHealth health{look.state, snapshot.updatedAt, std::nullopt, std::nullopt};
            const MoveAlert alert = alerts.take(snapshot, health, c.settings, look.now);
            EXPECT_EQ(labelsOf(alert), labelsOf(look.announced)) << c.name << ", look " << index;
            ++index;
        }
    }
}

// announced() records the trading day. A new instance built from it suppresses repeats later that
// day, but its memory no longer holds the next day, so both labels come again.
TEST(MoveAlertsTest, WhatAnEarlierRunAnnouncedTodayIsNotAnnouncedAgain) {
    const AlertSettings on{true, 2, 2};
    const Look look{ny(17, 10), 3.0, {{"NVDA", 3.0, 1}}, {}};
    const PortfolioSnapshot snapshot = snapshotOf(look);
    const SnapshotHealth health{HealthState::current, snapshot.updatedAt, {}, {}};
    MoveAlerts first;
    ASSERT_FALSE(first.take(snapshot, health, on, look.now).isEmpty());
    EXPECT_EQ(first.announced().day, QDate(2026, 12, 17));

    MoveAlerts restarted(first.announced());
    EXPECT_TRUE(restarted.take(snapshot, health, on, look.now.addSecs(600)).isEmpty());
    // Yesterday's memory does not hold today.
    MoveAlerts nextDay(first.announced());
    const Look friday{ny(18, 10), 3.0, {{"NVDA", 3.0, 1}}, {}};
    const PortfolioSnapshot fridays = snapshotOf(friday);
    EXPECT_EQ(labelsOf(nextDay.take(fridays, {HealthState::current, fridays.updatedAt, {}, {}}, on,
                                    friday.now)),
              labelsOf({"Public", "NVDA"}));
}

// The same symbol in two accounts yields one Move whose value is the sum, 8000 + 4480 = 12480. The
// broker's Move carries the snapshot's day change and total value.
TEST(MoveAlertsTest, AMoveCarriesItsFiguresAndAHoldingInSeveralAccountsCountsOnce) {
    MoveAlerts alerts;
    PortfolioSnapshot snapshot = snapshotOf({ny(17, 10), -3.14, {{"NVDA", 6.4, 8000}}, {}});
    Position second = snapshot.positions.first();
    second.accountId = QStringLiteral("ROTH");
    second.marketValue = 4480;
    snapshot.positions.append(second);
    const SnapshotHealth health{HealthState::current, snapshot.updatedAt, {}, {}};

    const MoveAlert alert = alerts.take(snapshot, health, {true, 2, 2}, ny(17, 10));
    ASSERT_TRUE(alert.broker);
    EXPECT_EQ(*alert.broker, (Move{QStringLiteral("Public"), -3.14, 40114.10}));
    ASSERT_EQ(alert.positions.size(), 1);
    EXPECT_EQ(alert.positions.first(), (Move{QStringLiteral("NVDA"), 6.4, 12480}));
}

}  // namespace
}  // namespace holdara
