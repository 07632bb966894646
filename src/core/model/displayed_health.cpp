/*
 * Turns a snapshot's stored outcome into what is shown now. A running refresh overrides it.
 * Current figures become stale once the market-open time since they were read exceeds twice the
 * interval, with a floor of 120 seconds.
 */
#include "model/displayed_health.h"

#include <algorithm>

#include "market/market_open_time.h"

namespace holdara {

SnapshotHealth displayedHealth(const PortfolioSnapshot& snapshot, const QDateTime& now,
                               bool refreshing, double intervalSeconds) {
    SnapshotHealth health = snapshot.outcome();
    if (refreshing) {
        health.state = HealthState::refreshing;
    } else if (health.state == HealthState::current && health.valuesAsOf) {
        // Whole seconds, bounded: the walk back stops just past the allowance.
        const auto allowed = qint64(std::min(2 * std::max(60.0, intervalSeconds), 1e12));
        if (marketOpenSeconds(*health.valuesAsOf, now, allowed + 1) > allowed) {
            health.state = HealthState::stale;
        }
    }
    return health;
}

}  // namespace holdara
