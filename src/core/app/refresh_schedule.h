#pragma once

#include <QDateTime>
#include <chrono>
#include <optional>

#include "model/snapshot_health.h"

namespace holdara {

// When each broker is refreshed without being asked: every interval, or, when
// only market hours count, during the session and once after its close.
// Pure: the caller supplies the time and what it remembers of each broker.
namespace RefreshSchedule {

// How often the application looks whether a refresh is due.
constexpr std::chrono::seconds tick{60};
// After the close, for closing prices.
constexpr std::chrono::minutes afterClose{20};
// The longest wait after being throttled, and the first one without Retry-After.
constexpr std::chrono::minutes longestBackoff{60};
constexpr std::chrono::minutes firstBackoff{2};

enum class Trigger { tick, start, wake, networkBack };

struct Settings {
    double intervalSeconds = 3600;
    bool onlyWhileMarketOpen = true;
};

// What the application remembers of one broker between refreshes.
struct BrokerMemory {
    // When the last refresh of it began, asked for or not.
    std::optional<QDateTime> lastAttempt;
    // No automatic request before this time.
    std::optional<QDateTime> retryAt;
    // Failed attempts in a row that back off (throttled or offline).
    int backoffFailures = 0;
};

// Whether an automatic refresh of a broker whose figures show `health` is due.
bool isDue(Trigger trigger, const QDateTime& now, const SnapshotHealth& health,
           const BrokerMemory& memory, const Settings& settings);

// When the next automatic try may come after a failure of `state` (the
// failure count including this one): the broker's Retry-After, bounded, else
// 2, 4, 8 ... minutes up to the longest wait (the refresh interval when
// offline), stretched by `jitter` (0 to 1, a tenth at most). Nothing for
// failures that do not back off.
std::optional<QDateTime> retryTime(HealthState state, const std::optional<QDateTime>& retryAfter,
                                   int failures, const QDateTime& now, const Settings& settings,
                                   double jitter);

}  // namespace RefreshSchedule

}  // namespace holdara
