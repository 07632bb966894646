/*
 * Checks RefreshSchedule's two decisions against tables of cases read on the exchange's New York
 * clock. isDue weighs a trigger, the current time, the snapshot's health, the broker's last
 * attempt and retry time, and the settings. retryTime picks when to try again after a failure.
 * Every row builds its inputs fresh, so rows share no state, and a failing row prints its name.
 */
#include "app/refresh_schedule.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "support/qt_printers.h"

namespace holdara {
namespace {

using namespace RefreshSchedule;

// A time on the exchange's clock.
QDateTime ny(int year, int month, int day, int hour, int minute) {
    // Fixing the zone to America/New_York makes the session hours below read as the exchange's
    // local clock, whatever zone the test machine uses.
    return QDateTime(QDate(year, month, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("America/New_York")));
}

// Only the health state and the as-of time of the figures vary here; the other two optional
// members stay empty.
SnapshotHealth healthOf(HealthState state, std::optional<QDateTime> asOf = std::nullopt) {
    return {state, asOf, std::nullopt, std::nullopt};
}

TEST(RefreshScheduleTest, DecidesWhenABrokerIsDue) {
    // Thursday 2026-12-17 is a full session; 2026-11-27 closes at 13:00;
    // 2026-12-19 is a Saturday and 2026-12-25 Christmas.
    const QDateTime thu = ny(2026, 12, 17, 11, 0);
    // One row: trigger, current time, health, last attempt, broker-requested retry time, whether
    // to refresh only while the market is open, and the expected answer; only the last two rows
    // set valuesAsOf.
    const struct {
        const char* name;
        Trigger trigger;
        QDateTime now;
        HealthState state;
        std::optional<QDateTime> lastAttempt;
        std::optional<QDateTime> retryAt;
        bool onlyWhileOpen;
        bool due;
        std::optional<QDateTime> valuesAsOf = std::nullopt;
    } cases[] = {
        {"open, an interval since the last",
         Trigger::tick,
         thu,
         HealthState::current,
         thu.addSecs(-3600),
         {},
         true,
         true},
        {"open, within the interval",
         Trigger::tick,
         thu,
         HealthState::current,
         thu.addSecs(-1800),
         {},
         true,
         false},
        {"open, half a tick early still counts",
         Trigger::tick,
         thu,
         HealthState::current,
         thu.addSecs(-3600 + 20),
         {},
         true,
         true},
        {"before the open",
         Trigger::tick,
         ny(2026, 12, 17, 8, 0),
         HealthState::current,
         ny(2026, 12, 16, 16, 21),
         {},
         true,
         false},
        {"between the close and the closing refresh",
         Trigger::tick,
         ny(2026, 12, 17, 16, 10),
         HealthState::current,
         ny(2026, 12, 17, 15, 30),
         {},
         true,
         false},
        {"the closing refresh",
         Trigger::tick,
         ny(2026, 12, 17, 16, 25),
         HealthState::current,
         ny(2026, 12, 17, 15, 30),
         {},
         true,
         true},
        {"the closing refresh once",
         Trigger::tick,
         ny(2026, 12, 17, 18, 0),
         HealthState::current,
         ny(2026, 12, 17, 16, 21),
         {},
         true,
         false},
        {"early close: open in the morning",
         Trigger::tick,
         ny(2026, 11, 27, 12, 30),
         HealthState::current,
         ny(2026, 11, 27, 11, 0),
         {},
         true,
         true},
        {"early close: closed at 13:10",
         Trigger::tick,
         ny(2026, 11, 27, 13, 10),
         HealthState::current,
         ny(2026, 11, 27, 12, 30),
         {},
         true,
         false},
        {"early close: closing refresh at 13:20",
         Trigger::tick,
         ny(2026, 11, 27, 13, 21),
         HealthState::current,
         ny(2026, 11, 27, 12, 30),
         {},
         true,
         true},
        {"weekend",
         Trigger::tick,
         ny(2026, 12, 19, 11, 0),
         HealthState::current,
         ny(2026, 12, 18, 16, 21),
         {},
         true,
         false},
        {"holiday",
         Trigger::tick,
         ny(2026, 12, 25, 11, 0),
         HealthState::current,
         ny(2026, 12, 24, 13, 21),
         {},
         true,
         false},
        {"weekend, market hours off",
         Trigger::tick,
         ny(2026, 12, 19, 11, 0),
         HealthState::current,
         ny(2026, 12, 19, 10, 0),
         {},
         false,
         true},
        {"market hours off, within the interval",
         Trigger::tick,
         ny(2026, 12, 19, 11, 0),
         HealthState::current,
         ny(2026, 12, 19, 10, 30),
         {},
         false,
         false},
        {"start",
         Trigger::start,
         ny(2026, 12, 19, 11, 0),
         HealthState::current,
         {},
         {},
         true,
         true},
        {"start while throttled",
         Trigger::start,
         thu,
         HealthState::throttled,
         {},
         thu.addSecs(600),
         true,
         false},
        {"wake with stale figures",
         Trigger::wake,
         ny(2026, 12, 19, 11, 0),
         HealthState::stale,
         ny(2026, 12, 17, 11, 0),
         {},
         true,
         true},
        {"wake with current figures",
         Trigger::wake,
         thu,
         HealthState::current,
         thu.addSecs(-600),
         {},
         true,
         false},
        {"throttled before the broker's time", Trigger::tick, thu, HealthState::throttled,
         thu.addSecs(-7200), thu.addSecs(60), true, false},
        {"throttled, its time passed", Trigger::tick, thu, HealthState::throttled,
         thu.addSecs(-120), thu.addSecs(-1), true, true},
        {"offline, the network back", Trigger::networkBack, thu, HealthState::offline,
         thu.addSecs(-60), thu.addSecs(600), true, true},
        {"current, the network back",
         Trigger::networkBack,
         thu,
         HealthState::current,
         thu.addSecs(-7200),
         {},
         true,
         false},
        {"a clock set back",
         Trigger::tick,
         thu,
         HealthState::current,
         thu.addSecs(86400),
         {},
         true,
         true},
        {"a wait beyond any the broker may ask", Trigger::tick, thu, HealthState::throttled,
         thu.addSecs(-60), thu.addDays(2), true, true},
        {"never two at once",
         Trigger::tick,
         thu,
         HealthState::refreshing,
         thu.addSecs(-7200),
         {},
         true,
         false},
        {"a retry after the close while the closing figures are missing", Trigger::tick,
         ny(2026, 12, 17, 16, 40), HealthState::offline, ny(2026, 12, 17, 16, 21),
         ny(2026, 12, 17, 16, 30), true, true, ny(2026, 12, 17, 15, 0)},
        {"no retry after the close once they are in", Trigger::tick, ny(2026, 12, 17, 16, 40),
         HealthState::offline, ny(2026, 12, 17, 16, 21), ny(2026, 12, 17, 16, 30), true, false,
         ny(2026, 12, 17, 16, 5)},
    };
    // With the 3600 s interval, a last attempt 3600 s ago is due, 1800 s ago is not, and 3580 s
    // ago still is. A full session's closing refresh is due at 16:25 but not at 16:10 after a
    // 15:30 attempt, and not again at 18:00 after a 16:21 attempt. On the early-close day 13:10 is
    // not due and 13:21 is.
    for (const auto& c : cases) {
        // The third member is zero in every row, so these rows differ only in times, trigger and
        // health.
        const BrokerMemory memory{c.lastAttempt, c.retryAt, 0};
        // With onlyWhileOpen false, a weekend tick is due one full interval after the last attempt
        // and not within it.
        const Settings settings{3600, c.onlyWhileOpen};
        // A last attempt a day in the future and a retry time two days away both still give due,
        // so far-off stored times cannot stall refreshing. A row in the refreshing state is never
        // due. An offline retry after the close is due while the figures date from 15:00, before
        // the close, and not once they date from 16:05.
        EXPECT_EQ(isDue(c.trigger, c.now, healthOf(c.state, c.valuesAsOf), memory, settings), c.due)
            << c.name;
    }
}

// With a Retry-After time, that time is used as given, but under hourly settings 36000 s is cut to
// 4 hours. Without one the wait doubles from 120 s by failure count (1 gives 120 s, 3 gives 480
// s). It is capped at 3600 s when throttled and at the interval when offline.
TEST(RefreshScheduleTest, BacksOffByTheBrokersWordOrByDoubling) {
    const QDateTime now = ny(2026, 12, 17, 11, 0);
    const Settings hourly{3600, true};
    const Settings quarterly{900, true};
    const struct {
        const char* name;
        HealthState state;
        std::optional<QDateTime> retryAfter;
        // A negative count is read like the first failure, giving 120 s.
        int failures;
        Settings settings;
        // A jitter of 1 adds a tenth to a doubled wait, turning 120 s into 132 s; a jitter of 0.5
        // leaves a Retry-After time as it was.
        double jitter;
        // Empty when the state schedules no retry, as for error and secretRejected.
        std::optional<QDateTime> expected;
    } cases[] = {
        {"Retry-After", HealthState::throttled, now.addSecs(120), 1, hourly, 0.5, now.addSecs(120)},
        {"a huge Retry-After", HealthState::throttled, now.addSecs(36000), 1, hourly, 0,
         now.addSecs(4 * 3600)},
        {"first doubling", HealthState::throttled, {}, 1, hourly, 0, now.addSecs(120)},
        {"third doubling", HealthState::throttled, {}, 3, hourly, 0, now.addSecs(480)},
        {"doubling stops at an hour", HealthState::throttled, {}, 12, hourly, 0, now.addSecs(3600)},
        {"with jitter", HealthState::throttled, {}, 1, hourly, 1, now.addSecs(132)},
        {"a failure count out of range",
         HealthState::throttled,
         {},
         -4,
         hourly,
         0,
         now.addSecs(120)},
        {"offline stops at the interval",
         HealthState::offline,
         {},
         10,
         quarterly,
         0,
         now.addSecs(900)},
        {"other failures do not back off", HealthState::error, {}, 3, hourly, 0, std::nullopt},
        {"nor a rejected secret", HealthState::secretRejected, {}, 1, hourly, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(retryTime(c.state, c.retryAfter, c.failures, now, c.settings, c.jitter),
                  c.expected)
            << c.name;
    }
}

}  // namespace
}  // namespace holdara
