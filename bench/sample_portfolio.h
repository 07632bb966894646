#pragma once

#include <QDateTime>

#include "model/portfolio_snapshot.h"

// A large portfolio for the benchmarks: `positions` rows over five accounts.
// Every round moves the prices, so a new round has new figures to show.
inline holdara::PortfolioSnapshot samplePortfolio(holdara::BrokerKind broker, int positions,
                                                  int round = 0) {
    holdara::PortfolioSnapshot snapshot;
    snapshot.broker = broker;
    snapshot.updatedAt = QDateTime::currentDateTimeUtc();
    snapshot.status = holdara::SnapshotStatus::ok;
    for (int i = 0; i < positions; ++i) {
        holdara::Position position;
        position.symbol = QStringLiteral("S%1").arg(i);
        position.name = QStringLiteral("Company %1").arg(i);
        position.quantity = 1 + i % 50;
        position.lastPrice = 10 + (i * 7 + round) % 900;
        position.marketValue = position.quantity * position.lastPrice;
        position.dayChangeValue = (i + round) % 21 - 10;
        position.accountId = QStringLiteral("A%1").arg(i % 5);
        position.accountName = QStringLiteral("Account %1").arg(i % 5);
        snapshot.totalValue += position.marketValue;
        snapshot.positions.append(position);
    }
    return snapshot;
}
