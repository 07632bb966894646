/*
 * Reduces a portfolio snapshot to what the settings window shows for one broker. A status other
 * than ok keeps only the snapshot's message, marked as an error or as a plain message. An ok
 * status gives the totals, the update time and at most rowLimit (8) rows, in the snapshot's own
 * order.
 */
#include "ui/snapshot_summary.h"

#include <QCoreApplication>
#include <algorithm>

namespace holdara::ui {

namespace {

SnapshotSummary messageOnly(const PortfolioSnapshot& snapshot, SnapshotSummary::Kind kind) {
    SnapshotSummary summary;
    // Without a message the summary stays Kind::nothing, even for an error status.
    if (snapshot.message) {
        summary.kind = kind;
        summary.message = *snapshot.message;
    }
    return summary;
}

}  // namespace

SnapshotSummary SnapshotSummary::of(const PortfolioSnapshot& snapshot, const DateText& dates) {
    switch (snapshot.status) {
        case SnapshotStatus::error:
            return messageOnly(snapshot, Kind::errorMessage);
        case SnapshotStatus::needsSignIn:
        case SnapshotStatus::needsSecret:
        case SnapshotStatus::empty:
            return messageOnly(snapshot, Kind::message);
        case SnapshotStatus::ok:
            break;
    }
    SnapshotSummary summary;
    summary.kind = Kind::holdings;
    summary.totalValue = snapshot.totalValue;
    summary.dayChangeValue = snapshot.dayChangeValue;
    // Shows only the time of the update, in the SettingsView context's translation.
    summary.updatedText = QCoreApplication::translate("SettingsView", "Updated %1")
                              .arg(dates.time(snapshot.updatedAt));
    // For example, 12 positions give the first 8 rows and 3 positions give 3; min keeps first()
    // within range.
    const qsizetype count = std::min(snapshot.positions.size(), rowLimit);
    summary.rows.reserve(size_t(count));
    for (const Position& position : snapshot.positions.first(count)) {
        summary.rows.push_back({position.displayLabel(), position.displayAccountName(),
                                position.effectiveValue(), position.rowDayPercent()});
    }
    return summary;
}

}  // namespace holdara::ui
