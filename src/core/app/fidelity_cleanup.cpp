/*
 * Normalizes a Fidelity snapshot: it keeps the plausible positions, orders them by value, and
 * recomputes the total and the day change from them. Snapshots whose status is not ok come back
 * unchanged.
 */
#include <algorithm>

#include "app/app_state.h"

namespace holdara {

namespace {

// Drops implausible rows and merges duplicates.
// TEMPORARY until the holding rules land on this branch: keeps every row.
QList<Position> plausibleRows(const QList<Position>& positions) {
    return positions;
}

}  // namespace

PortfolioSnapshot AppState::cleanedFidelity(const PortfolioSnapshot& snapshot) {
    if (snapshot.status != SnapshotStatus::ok) return snapshot;

    QList<Position> kept = plausibleRows(snapshot.positions);
    // stable_sort keeps rows of equal value in their fetched order.
    std::stable_sort(kept.begin(), kept.end(), [](const Position& a, const Position& b) {
        return a.effectiveValue() > b.effectiveValue();
    });
    double valueSum = 0;
    double daySum = 0;
    for (const Position& position : kept) {
        valueSum += position.effectiveValue();
        daySum += position.dayChangeValue;
    }

    PortfolioSnapshot cleaned = snapshot;
    cleaned.positions = kept;
    // The total never falls below the sum of the rows; a larger reported total is kept.
    cleaned.totalValue = snapshot.totalValue > valueSum ? snapshot.totalValue : valueSum;
    // The day change is replaced only when the rows carry one. The percent is relative to the
    // value before the move: valueSum 110 and daySum 10 give 10 / 100 * 100 = 10 %. A zero base
    // gives 0 instead of dividing by zero.
    if (daySum != 0) {
        cleaned.dayChangeValue = daySum;
        const double base = valueSum - daySum;
        cleaned.dayChangePercent = base == 0 ? 0 : daySum / base * 100;
    }
    // Only when filtering dropped every row does the snapshot become empty, with a message asking
    // for a refresh.
    if (kept.isEmpty() && !snapshot.positions.isEmpty()) {
        cleaned.status = SnapshotStatus::empty;
        cleaned.message = QStringLiteral(
            "Ignored invalid Fidelity rows (account IDs were parsed as holdings). Refresh "
            "Fidelity.");
    }
    return cleaned;
}

}  // namespace holdara
