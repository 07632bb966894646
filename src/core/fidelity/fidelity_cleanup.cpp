#include "fidelity/fidelity_cleanup.h"

#include <QCoreApplication>

#include "fidelity/fidelity_holding_rules.h"

namespace holdara {

PortfolioSnapshot cleanedFidelitySnapshot(const PortfolioSnapshot& snapshot) {
    if (snapshot.status != SnapshotStatus::ok) return snapshot;

    // The parsers can take account numbers for holdings; the rules drop them.
    QList<Position> kept = FidelityHoldingRules::mergeDuplicates(snapshot.positions);
    Position::sortByValue(kept);
    double valueSum = 0;
    double daySum = 0;
    for (const Position& position : kept) {
        valueSum += position.effectiveValue();
        daySum += position.dayChangeValue;
    }

    PortfolioSnapshot cleaned = snapshot;
    cleaned.positions = kept;
    cleaned.totalValue = snapshot.totalValue > valueSum ? snapshot.totalValue : valueSum;
    if (daySum != 0) {
        cleaned.dayChangeValue = daySum;
        cleaned.dayChangePercent = Position::dayPercent(daySum, valueSum);
    }
    if (kept.isEmpty() && !snapshot.positions.isEmpty()) {
        cleaned.status = SnapshotStatus::empty;
        cleaned.message = QCoreApplication::translate(
            "FidelityCleanup",
            "Ignored invalid Fidelity rows (account IDs were parsed as holdings). Refresh "
            "Fidelity.");
    }
    return cleaned;
}

}  // namespace holdara
