/*
 * Exposes one broker's summary to QML as read-only properties, with the broker chosen through a
 * writable property. Every summary property reads from the one stored summary_, which the private
 * update() refreshes, and all of them share the summaryChanged signal. A single emit therefore
 * makes QML re-read kind, message, totals, time and rows together.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

#include "ui/snapshot_summary.h"

namespace holdara {
class AppState;
}

namespace holdara::ui {

// One broker's summary for QML, following the application state's snapshot.
// kind: "nothing", "error", "message" or "holdings"; rows: maps of label,
// accountName, value and dayPercent.
class SnapshotSummaryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString broker READ broker WRITE setBroker NOTIFY brokerChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY summaryChanged)
    Q_PROPERTY(QString message READ message NOTIFY summaryChanged)
    Q_PROPERTY(double totalValue READ totalValue NOTIFY summaryChanged)
    Q_PROPERTY(double dayChangeValue READ dayChangeValue NOTIFY summaryChanged)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY summaryChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY summaryChanged)

public:
    explicit SnapshotSummaryModel(QObject* parent = nullptr);

    // "public" or "fidelity".
    const QString& broker() const { return broker_; }
    // Changing the broker is signalled through brokerChanged; the summary properties depend on
    // which broker is set.
    void setBroker(const QString& broker);

    QString kind() const;
    const QString& message() const { return summary_.message; }
    double totalValue() const { return summary_.totalValue; }
    double dayChangeValue() const { return summary_.dayChangeValue; }
    const QString& updatedText() const { return summary_.updatedText; }
    QVariantList rows() const;

Q_SIGNALS:
    void brokerChanged();
    void summaryChanged();

private:
    void update();

    AppState* appState_;
    QString broker_;
    // The summary last stored by update() for broker_. The getters return straight from it, so
    // they show nothing newer than that call.
    SnapshotSummary summary_;
};

}  // namespace holdara::ui
