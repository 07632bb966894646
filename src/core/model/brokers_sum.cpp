/*
 * Combines per-broker snapshots into one summary and finds the newest holdings read. sumOfBrokers
 * walks the brokers once, adding value and day change, keeping the oldest update and read times,
 * and remembering the broker in the worst health. That broker then supplies the status, message
 * and health texts. An unknown read time at any broker makes the sum's read time unknown.
 */
#include "model/brokers_sum.h"

#include <QCoreApplication>
#include <algorithm>

namespace holdara {

namespace {

// The older of two times a figure was read; an unknown time is the oldest.
std::optional<QDateTime> older(const std::optional<QDateTime>& a,
                               const std::optional<QDateTime>& b) {
    if (!a || !b) return std::nullopt;
    return std::min(*a, *b);
}

}  // namespace

QString allBrokersTitle() {
    return QCoreApplication::translate("BrokerKind", "All brokers");
}

std::optional<PortfolioSnapshot> sumOfBrokers(const QList<ShownSnapshot>& brokers) {
    // A single broker needs no sum; each pair's first pointer is dereferenced below and must not
    // be null.
    if (brokers.size() < 2) return std::nullopt;
    PortfolioSnapshot sum;
    const ShownSnapshot* worst = nullptr;
    std::optional<QDateTime> valuesAsOf;
    for (const ShownSnapshot& broker : brokers) {
        const PortfolioSnapshot& snapshot = *broker.first;
        // One broker without kept figures voids the whole sum.
        if (!snapshot.keepsFigures()) return std::nullopt;
        sum.totalValue += snapshot.totalValue;
        sum.dayChangeValue += snapshot.dayChangeValue;
        if (!worst) {
            valuesAsOf = broker.second.valuesAsOf;
            sum.updatedAt = snapshot.updatedAt;
        } else {
            valuesAsOf = older(valuesAsOf, broker.second.valuesAsOf);
            sum.updatedAt = std::min(sum.updatedAt, snapshot.updatedAt);
        }
        // Strictly greater keeps the earliest of equally bad brokers.
        if (!worst || broker.second.state > worst->second.state) worst = &broker;
    }
    // Percent of the summed value before the change: a value of 110 with a change of 10 gives 10 /
    // 100 = 10%.
    sum.dayChangePercent = Position::dayPercent(sum.dayChangeValue, sum.totalValue);
    sum.broker = worst->first->broker;
    sum.status = worst->first->status;
    sum.message = worst->first->message;
    SnapshotHealth health = worst->second;
    health.valuesAsOf = valuesAsOf;
    sum.health = health;
    return sum;
}

std::optional<QDateTime> latestHoldingsUpdate(const QList<const PortfolioSnapshot*>& brokers) {
    std::optional<QDateTime> latest;
    for (const PortfolioSnapshot* snapshot : brokers) {
        // Placeholders from setup carry the time they were made, not the time of a read, so they
        // are skipped.
        const bool placeholder = snapshot->status == SnapshotStatus::needsSignIn ||
                                 snapshot->status == SnapshotStatus::needsSecret;
        if (!placeholder && (!latest || snapshot->updatedAt > *latest))
            latest = snapshot->updatedAt;
    }
    return latest;
}

}  // namespace holdara
