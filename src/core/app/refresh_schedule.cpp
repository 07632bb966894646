#include "app/refresh_schedule.h"

#include <algorithm>
#include <cmath>

#include "market/market_calendar.h"

namespace holdara::RefreshSchedule {

namespace {

using std::chrono::seconds;

// A Retry-After beyond the longest interval the settings offer is not believed.
constexpr seconds longestRetryAfter{4 * 3600};

bool intervalElapsed(const QDateTime& now, const BrokerMemory& memory, const Settings& settings) {
    if (!memory.lastAttempt || now < *memory.lastAttempt) return true;  // a clock set back
    // Ticks come a little early or late; half a tick of slack keeps to the interval.
    const double due = settings.intervalSeconds - double(tick.count()) / 2;
    return double(memory.lastAttempt->secsTo(now)) >= due;
}

}  // namespace

bool isDue(Trigger trigger, const QDateTime& now, const SnapshotHealth& health,
           const BrokerMemory& memory, const Settings& settings) {
    if (health.state == HealthState::refreshing) return false;
    if (trigger == Trigger::networkBack) return health.state == HealthState::offline;
    // A wait longer than any the broker may ask for comes from a clock set back.
    const bool backingOff = memory.retryAt && now < *memory.retryAt &&
                            now.secsTo(*memory.retryAt) <= longestRetryAfter.count();
    if (backingOff) return false;
    const bool retryPassed = memory.retryAt.has_value();
    switch (trigger) {
        case Trigger::start:
            return true;
        case Trigger::wake:
            return health.state == HealthState::stale || retryPassed;
        case Trigger::networkBack:
        case Trigger::tick:
            break;
    }
    if (!settings.onlyWhileMarketOpen) return retryPassed || intervalElapsed(now, memory, settings);

    const MarketSession session = marketSession(marketDate(now));
    if (session.closed) return false;
    if (now >= session.open && now < session.close) {
        return retryPassed || intervalElapsed(now, memory, settings);
    }
    const QDateTime closingRefresh = session.close.addSecs(seconds(afterClose).count());
    if (now < closingRefresh) return false;
    const bool closingRefreshDone =
        memory.lastAttempt && *memory.lastAttempt >= closingRefresh && *memory.lastAttempt <= now;
    if (!closingRefreshDone) return true;
    // A retry after the close only while the closing figures are still missing.
    return retryPassed && (!health.valuesAsOf || *health.valuesAsOf < session.close);
}

std::optional<QDateTime> retryTime(HealthState state, const std::optional<QDateTime>& retryAfter,
                                   int failures, const QDateTime& now, const Settings& settings,
                                   double jitter) {
    seconds longest = longestBackoff;
    if (state == HealthState::throttled) {
        if (retryAfter) return std::min(*retryAfter, now.addSecs(longestRetryAfter.count()));
    } else if (state == HealthState::offline) {
        const seconds interval(std::llround(std::max(settings.intervalSeconds, 60.0)));
        longest = std::min(longest, interval);
    } else {
        return std::nullopt;
    }
    const int doublings = std::clamp(failures - 1, 0, 16);
    const seconds doubled = seconds(firstBackoff) * (1LL << doublings);
    const seconds wait = std::min(longest, doubled);
    const double stretch = 1 + std::clamp(jitter, 0.0, 1.0) / 10;
    return now.addSecs(std::llround(double(wait.count()) * stretch));
}

}  // namespace holdara::RefreshSchedule
