/*
 * Provides fixed snapshots for the search tests. A helper builds one Position, and two functions
 * fill each broker's snapshot with totals, positions and current health stamped at the given time.
 * bothSamples puts them in the order that broker values index.
 */
#pragma once

#include <QDateTime>
#include <array>

#include "model/portfolio_snapshot.h"

namespace holdara::search::test {

// Both brokers with figures read at `read`: Public holds AAPL in one account
// and MSFT in two; Fidelity holds AAPL, VOO and FXAIX.
inline Position holding(const char* symbol, const char* name, double value, double dayChange,
                        double dayPercent, const char* accountId, const char* accountName) {
    // Fields follow Position's declaration order; the third is 1, and `value` fills the two after
    // the name and that 1.
    return {QString::fromUtf8(symbol),
            QString::fromUtf8(name),
            1,
            value,
            value,
            dayChange,
            dayPercent,
            QString::fromUtf8(accountId),
            QString::fromUtf8(accountName)};
}

inline PortfolioSnapshot publicSample(const QDateTime& read) {
    PortfolioSnapshot snapshot;
    snapshot.broker = BrokerKind::publicBroker;
    snapshot.updatedAt = read;
    // The stated total, shown as $40,114.10, not the positions' sum of $6,737.50, so totals tests
    // read this figure.
    snapshot.totalValue = 40114.1;
    snapshot.dayChangeValue = 30.85;
    snapshot.dayChangePercent = 0.08;
    // MSFT appears twice under different accounts, so the index must merge them into one holding.
    snapshot.positions = {
        holding("AAPL", "Apple Inc.", 4737.5, 31.06, 0.66, "P1", "Brokerage · Margin"),
        holding("MSFT", "Microsoft Corporation", 1500, 15, 1.01, "P1", "Brokerage · Margin"),
        holding("MSFT", "Microsoft Corporation", 500, 5, 1.01, "P2", "IRA")};
    snapshot.health = SnapshotHealth{HealthState::current, read, {}, {}};
    return snapshot;
}

inline PortfolioSnapshot fidelitySample(const QDateTime& read) {
    PortfolioSnapshot snapshot;
    snapshot.broker = BrokerKind::fidelity;
    snapshot.updatedAt = read;
    // The positions add up to only $44,000; with Public's total this gives the $140,114.10 of all
    // brokers.
    snapshot.totalValue = 100000;
    snapshot.dayChangeValue = -120;
    snapshot.dayChangePercent = -0.12;
    snapshot.positions = {
        holding("VOO", "Vanguard S&P 500 ETF", 20000, -40, -0.2, "Z1", "Individual"),
        holding("FXAIX", "Fidelity 500 Index Fund", 15000, -30, -0.2, "Z1", "Individual"),
        holding("AAPL", "Apple Inc.", 9000, 59, 0.66, "Z1", "Individual")};
    snapshot.health = SnapshotHealth{HealthState::current, read, {}, {}};
    return snapshot;
}

// In BrokerKind order.
inline std::array<PortfolioSnapshot, 2> bothSamples(const QDateTime& read) {
    // Fidelity first, so size_t(snapshot.broker) finds each broker's slot.
    return {fidelitySample(read), publicSample(read)};
}

}  // namespace holdara::search::test
