#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "model/account_day_move.h"
#include "model/broker_kind.h"
#include "model/position.h"
#include "model/snapshot_health.h"
#include "model/snapshot_status.h"

namespace holdara {

// The state of one broker's holdings at one moment.
struct PortfolioSnapshot {
    BrokerKind broker = BrokerKind::fidelity;
    QDateTime updatedAt;
    double totalValue = 0;
    double dayChangeValue = 0;
    double dayChangePercent = 0;
    std::optional<double> cash;
    QList<Position> positions;
    SnapshotStatus status = SnapshotStatus::ok;
    std::optional<QString> message;
    std::optional<QList<AccountDayMove>> accountMoves;
    // Absent in files written before it was kept.
    std::optional<SnapshotHealth> health;

    // The placeholder shown before a broker is usable.
    static PortfolioSnapshot setup(BrokerKind kind);

    // The outcome of the last refresh: the stored one, else what the status says.
    SnapshotHealth outcome() const;
    // Figures read from the broker are kept, current or not: they are shown.
    bool keepsFigures() const;

    bool operator==(const PortfolioSnapshot&) const = default;
};

}  // namespace holdara
