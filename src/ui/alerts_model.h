#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <functional>

#include "store/alert_settings.h"
#include "ui/installed_singleton.h"

namespace holdara::ui {

// The settings form's Alerts section: whether large moves are announced and
// the thresholds, in percent, with their bounds; and a sample notice.
class AlertsModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Alerts)
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(double brokerPercent READ brokerPercent WRITE setBrokerPercent NOTIFY changed)
    Q_PROPERTY(double positionPercent READ positionPercent WRITE setPositionPercent NOTIFY changed)
    Q_PROPERTY(double minimumPercent READ minimumPercent CONSTANT)
    Q_PROPERTY(double maximumPercent READ maximumPercent CONSTANT)

public:
    // `sendTest` shows the sample notice.
    explicit AlertsModel(std::function<void()> sendTest, QObject* parent = nullptr);

    static void install(AlertsModel* model) { InstalledSingleton<AlertsModel>::install(model); }
    static AlertsModel* create(QQmlEngine* qml, QJSEngine* js) {
        return InstalledSingleton<AlertsModel>::create(qml, js);
    }

    bool enabled() const { return settings_.enabled; }
    double brokerPercent() const { return settings_.brokerPercent; }
    double positionPercent() const { return settings_.positionPercent; }
    static double minimumPercent() { return AlertSettings::minimumPercent; }
    static double maximumPercent() { return AlertSettings::maximumPercent; }

    void setEnabled(bool enabled);
    void setBrokerPercent(double percent);
    void setPositionPercent(double percent);

    Q_INVOKABLE void sendTestNotification() { sendTest_(); }

Q_SIGNALS:
    void changed();

private:
    // Reads back what was stored, so the form shows what counts.
    void reload();

    std::function<void()> sendTest_;
    AlertSettings settings_;
};

}  // namespace holdara::ui
