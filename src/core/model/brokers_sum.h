#pragma once

#include <QList>
#include <optional>
#include <utility>

#include "model/portfolio_snapshot.h"

namespace holdara {

// "All brokers", as every surface titles the sum.
QString allBrokersTitle();

// A broker's snapshot with its health as shown now.
using ShownSnapshot = std::pair<const PortfolioSnapshot*, SnapshotHealth>;

// What someone with accounts at every broker owns, as one snapshot without
// positions: the brokers' kept figures summed, the day's percent of the value
// the day started with, and the worse of their health (HealthState runs from
// current to failed) with the older time. It is filed under the broker whose
// health it carries, which that health's texts name. None unless there are
// several brokers and every one keeps figures.
std::optional<PortfolioSnapshot> sumOfBrokers(const QList<ShownSnapshot>& brokers);

// When holdings were last read from any broker that is set up; none before.
std::optional<QDateTime> latestHoldingsUpdate(const QList<const PortfolioSnapshot*>& brokers);

}  // namespace holdara
