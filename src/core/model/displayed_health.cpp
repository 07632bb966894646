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
        const double allowed = 2 * std::max(intervalSeconds, 60.0);
        if (double(marketOpenSeconds(*health.valuesAsOf, now)) > allowed) {
            health.state = HealthState::stale;
        }
    }
    return health;
}

}  // namespace holdara
