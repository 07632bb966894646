#pragma once

#include <QDateTime>

#include "model/portfolio_snapshot.h"

namespace holdara {

// The health of a snapshot's figures as every surface shows it at `now`: the
// outcome of its last refresh, "refreshing" while one runs, and "stale" for
// figures that have missed two refresh intervals of market hours (figures
// read after a close stay current until the next open).
SnapshotHealth displayedHealth(const PortfolioSnapshot& snapshot, const QDateTime& now,
                               bool refreshing, double intervalSeconds);

}  // namespace holdara
