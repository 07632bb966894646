/*
 * Decides which day moves of a broker's snapshot to announce, and remembers per subject how large
 * the last announced move was. take first checks that the figures count now, and clears the memory
 * when the market date changes. It then tests the broker total, and each symbol's combined
 * holding, against their thresholds through crosses, which records every move it lets through.
 * Positions come back largest absolute percent first.
 */
#include "app/move_alerts.h"

#include <algorithm>
#include <cmath>

#include "market/market_calendar.h"

namespace holdara {

namespace {

// Figures of today's session, read while it ran and not outdated since.
bool countsNow(const PortfolioSnapshot& snapshot, const SnapshotHealth& health,
               const QDateTime& now) {
    // Only current health together with an ok snapshot qualifies.
    if (health.state != HealthState::current || snapshot.status != SnapshotStatus::ok) {
        return false;
    }
    // The read time is the health's valuesAsOf, else the snapshot's updatedAt. Both it and now
    // must fall in open market hours on the same market date.
    const QDateTime read = health.valuesAsOf.value_or(snapshot.updatedAt);
    return isMarketOpen(now) && isMarketOpen(read) && marketDate(read) == marketDate(now);
}

struct HoldingMove {
    QString symbol;
    Move move;
};

// One move per symbol: a holding in several accounts moved once, by the
// value of all of them.
QList<HoldingMove> holdingMoves(const QList<Position>& positions) {
    QList<HoldingMove> moves;
    QHash<QString, qsizetype> bySymbol;
    for (const Position& position : positions) {
        // Positions without a symbol are left out.
        if (position.symbol.isEmpty()) continue;
        const auto found = bySymbol.constFind(position.symbol);
        if (found != bySymbol.constEnd()) {
            // A repeated symbol adds only its value; the label and percent stay those of its first
            // row.
            moves[*found].move.value += position.effectiveValue();
            continue;
        }
        bySymbol.insert(position.symbol, moves.size());
        moves.append(
            {position.symbol,
             {position.displayLabel(), position.rowDayPercent(), position.effectiveValue()}});
    }
    return moves;
}

}  // namespace

bool MoveAlerts::crosses(const QString& subject, double percent, double value, double threshold) {
    // Non-finite figures never announce.
    if (!std::isfinite(percent) || !std::isfinite(value)) return false;
    const double size = std::fabs(percent);
    // A little slack for figures that sit exactly on a threshold.
    constexpr double slack = 1e-9;
    const auto last = announced_.sizes.constFind(subject);
    // A new subject needs the threshold itself; after that it needs the last announced size plus
    // the threshold. With threshold 2: 2.1 % announces and records 2.1; 3.5 stays silent because
    // it is below 4.1; 4.2 announces and records 4.2. The sign is ignored throughout.
    const double needed = last == announced_.sizes.constEnd() ? threshold : *last + threshold;
    if (size + slack < needed) return false;
    announced_.sizes.insert(subject, size);
    return true;
}

MoveAlert MoveAlerts::take(const PortfolioSnapshot& snapshot, const SnapshotHealth& health,
                           const AlertSettings& settings, const QDateTime& now) {
    MoveAlert alert;
    if (!settings.enabled || !countsNow(snapshot, health, now)) return alert;
    const QDate today = marketDate(now);
    // A new market day starts with an empty memory.
    if (today != announced_.day) announced_ = {today, {}};

    const QString broker = QString::fromLatin1(rawValue(snapshot.broker));
    if (crosses(broker, snapshot.dayChangePercent, snapshot.totalValue, settings.brokerPercent)) {
        alert.broker =
            Move{brokerTitle(snapshot.broker), snapshot.dayChangePercent, snapshot.totalValue};
    }
    for (const auto& [symbol, move] : holdingMoves(snapshot.positions)) {
        // Holdings are keyed broker/symbol, so the same symbol at two brokers is tracked
        // separately from the broker total.
        if (crosses(broker + u'/' + symbol, move.percent, move.value, settings.positionPercent)) {
            alert.positions.append(move);
        }
    }
    std::stable_sort(
        alert.positions.begin(), alert.positions.end(),
        [](const Move& a, const Move& b) { return std::fabs(a.percent) > std::fabs(b.percent); });
    return alert;
}

}  // namespace holdara
