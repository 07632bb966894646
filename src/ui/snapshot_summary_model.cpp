/*
 * Gives QML the summary of one broker's snapshot. It takes the AppState from the installed
 * AppContext when constructed. It recomputes summary_ when either broker's snapshot changes and
 * when the broker changes. kind and rows turn the summary into strings and variant maps for QML.
 */
#include "ui/snapshot_summary_model.h"

#include "app/app_state.h"
#include "ui/app_context.h"

namespace holdara::ui {

SnapshotSummaryModel::SnapshotSummaryModel(QObject* parent)
    : QObject(parent), appState_(AppContext::installed()->appState()) {
    // Both signals call update, so a change to the other broker's snapshot recomputes the same
    // summary and still emits summaryChanged.
    connect(appState_, &AppState::publicSnapshotChanged, this, &SnapshotSummaryModel::update);
    connect(appState_, &AppState::fidelitySnapshotChanged, this, &SnapshotSummaryModel::update);
}

void SnapshotSummaryModel::setBroker(const QString& broker) {
    // Setting the same broker again does nothing and emits no signal.
    if (broker == broker_) return;
    broker_ = broker;
    Q_EMIT brokerChanged();
    update();
}

void SnapshotSummaryModel::update() {
    // Only the public broker's raw value picks the public snapshot; any other string, even an
    // empty one, shows the Fidelity snapshot.
    const bool isPublic = brokerKindFromRaw(broker_.toStdString()) == BrokerKind::publicBroker;
    const PortfolioSnapshot& snapshot =
        isPublic ? appState_->publicSnapshot() : appState_->fidelitySnapshot();
    summary_ = SnapshotSummary::of(snapshot, DateText::shared());
    // Emitted on every update, even when the summary is unchanged.
    Q_EMIT summaryChanged();
}

QString SnapshotSummaryModel::kind() const {
    switch (summary_.kind) {
        case SnapshotSummary::Kind::errorMessage:
            return QStringLiteral("error");
        case SnapshotSummary::Kind::message:
            return QStringLiteral("message");
        case SnapshotSummary::Kind::holdings:
            return QStringLiteral("holdings");
        case SnapshotSummary::Kind::nothing:
            break;
    }
    // Kind::nothing maps to "nothing", the string QML compares against.
    return QStringLiteral("nothing");
}

QVariantList SnapshotSummaryModel::rows() const {
    QVariantList list;
    for (const SummaryRow& row : summary_.rows) {
        // Each row becomes a map with the keys label, accountName, value and dayPercent, which QML
        // reads by name.
        list.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("accountName"), row.accountName},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("dayPercent"), row.dayPercent}});
    }
    return list;
}

}  // namespace holdara::ui
