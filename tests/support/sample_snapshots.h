#pragma once

#include <ostream>

#include "model/portfolio_snapshot.h"

namespace holdara::test {

// A small snapshot with every optional field present and whole-second time.
PortfolioSnapshot fullSnapshot(BrokerKind broker = BrokerKind::fidelity);

// A priced row named after its symbol, its value quantity times price.
Position row(const QString& symbol, double quantity, double price, double dayChange = 0,
             const QString& account = QStringLiteral("X11111111"));

// Rows under a total, with no cash, at a fixed time.
PortfolioSnapshot snapshotOf(BrokerKind kind, QList<Position> positions, double total,
                             SnapshotStatus status = SnapshotStatus::ok);

}  // namespace holdara::test

namespace holdara {

// Readable gtest failure messages: the snapshot as its file would hold it.
void PrintTo(const PortfolioSnapshot& snapshot, std::ostream* os);
void PrintTo(const SnapshotHealth& health, std::ostream* os);

}  // namespace holdara
