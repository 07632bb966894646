/*
 * Builds the placeholder snapshot for a broker that is not yet usable. It also derives a
 * snapshot's health and whether its figures are kept. outcome prefers a stored health and
 * otherwise maps the status.
 */
#include "model/portfolio_snapshot.h"

#include <QCoreApplication>

#include "base/clock.h"
#include "base/utf8_text.h"

namespace holdara {

PortfolioSnapshot PortfolioSnapshot::setup(BrokerKind kind) {
    PortfolioSnapshot snapshot;
    snapshot.broker = kind;
    // Stamped with the present time although nothing was read; latestHoldingsUpdate skips these by
    // their status.
    snapshot.updatedAt = Clock::now();
    switch (kind) {
        case BrokerKind::publicBroker:
            snapshot.status = SnapshotStatus::needsSecret;
            snapshot.message = QCoreApplication::translate("PortfolioSnapshot",
                                                           "Add your %1 API secret in Holdara")
                                   .arg(toQString(publicBrandText));
            break;
        case BrokerKind::fidelity:
            snapshot.status = SnapshotStatus::needsSignIn;
            snapshot.message =
                QCoreApplication::translate("PortfolioSnapshot", "Sign in to Fidelity in Holdara");
            break;
    }
    return snapshot;
}

SnapshotHealth PortfolioSnapshot::outcome() const {
    return health.value_or(healthFromStatus(status, updatedAt, message));
}

bool PortfolioSnapshot::keepsFigures() const {
    // An ok status always keeps figures; otherwise only a stored health with a read time does.
    return status == SnapshotStatus::ok || (health && health->valuesAsOf.has_value());
}

}  // namespace holdara
