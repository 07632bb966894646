/*
 * Keeps one broker's snapshot, shown health, display options and trend, and serves them to QML as
 * properties. texts() builds BrokerTexts lazily. remakeTexts discards them when the snapshot, the
 * health or the privacy level changes, then emits changed. The summary-row model is filled only
 * once a view has asked for it. Trend texts are built eagerly in setTrend because they depend only
 * on the totals and the privacy level.
 */
#include "views/broker_presentation.h"

#include "base/clock.h"

namespace holdara::views {

// Only the last value is checked; health() converts between the two enumerations by integer value.
static_assert(int(BrokerPresentation::Health::Error) == int(HealthState::error),
              "the presentation's health names HealthState's values in their order");

BrokerPresentation::BrokerPresentation(BrokerKind broker, QObject* parent)
    : QObject(parent), snapshot_(PortfolioSnapshot::setup(broker)), health_(snapshot_.outcome()) {}

void BrokerPresentation::show(const PortfolioSnapshot& snapshot, const SnapshotHealth& health) {
    // Identical input emits nothing, so bound views are not re-evaluated needlessly.
    if (snapshot == snapshot_ && health == health_) return;
    snapshot_ = snapshot;
    health_ = health;
    remakeTexts();
}

void BrokerPresentation::remakeTexts() {
    texts_.reset();
    // A list a view holds follows at once; one never handed out waits for its reader.
    if (summaryRowsHandedOut_) summaryRows_.setRows(texts().summaryRows);
    Q_EMIT changed();
}

const BrokerTexts& BrokerPresentation::texts() const {
    if (!texts_)
        texts_ = brokerTexts(snapshot_, health_, DateText::shared(), Clock::now(), figures());
    return *texts_;
}

SummaryRowModel* BrokerPresentation::summaryRows() {
    if (!summaryRowsHandedOut_) summaryRows_.setRows(texts().summaryRows);
    summaryRowsHandedOut_ = true;
    return &summaryRows_;
}

void BrokerPresentation::setDisplay(const DisplayOptions& display) {
    if (display == display_) return;
    const bool privacyChanged = display.privacy != display_.privacy;
    display_ = display;
    Q_EMIT displayChanged();
    // Only privacy affects the texts; other options, such as fontScale, need only displayChanged.
    if (!privacyChanged) return;
    remakeTexts();
    // Trend texts carry the privacy masking, so they are rebuilt for the same totals; setTrend
    // emits because its texts differ.
    setTrend(trend_);
}

void BrokerPresentation::setTrend(const QList<double>& totals) {
    const TrendTexts texts = trendTexts(totals, figures());
    if (totals == trend_ && texts == trendTexts_) return;
    trend_ = totals;
    trendTexts_ = texts;
    Q_EMIT trendChanged();
}

BrokerPresentation::State BrokerPresentation::state() const {
    switch (snapshot_.status) {
        case SnapshotStatus::ok:
            return State::Ok;
        case SnapshotStatus::needsSignIn:
            return State::NeedsSignIn;
        case SnapshotStatus::needsSecret:
            return State::NeedsSecret;
        case SnapshotStatus::error:
            return State::Error;
        case SnapshotStatus::empty:
            break;
    }
    // Reached for empty and for any value the switch does not list.
    return State::Empty;
}

}  // namespace holdara::views
