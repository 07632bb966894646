#pragma once

#include <QList>

#include "app/refresh_schedule.h"
#include "model/portfolio_snapshot.h"

namespace holdara {

// What the application keeps of one broker: its snapshot, whether a refresh
// runs and whether another is asked for, what the schedule remembers, the
// health last announced and the trend of its closing totals.
struct BrokerSession {
    PortfolioSnapshot snapshot;
    bool running = false;
    bool queued = false;
    RefreshSchedule::BrokerMemory memory;
    SnapshotHealth shownHealth;
    QList<double> trend;
};

}  // namespace holdara
