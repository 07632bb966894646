#include "ui/alerts_model.h"

namespace holdara::ui {

AlertsModel::AlertsModel(std::function<void()> sendTest, QObject* parent)
    : QObject(parent), sendTest_(std::move(sendTest)), settings_(AlertSettings::load()) {}

void AlertsModel::setEnabled(bool enabled) {
    AlertSettings::setEnabled(enabled);
    reload();
}

void AlertsModel::setBrokerPercent(double percent) {
    AlertSettings::setBrokerPercent(percent);
    reload();
}

void AlertsModel::setPositionPercent(double percent) {
    AlertSettings::setPositionPercent(percent);
    reload();
}

void AlertsModel::reload() {
    const AlertSettings read = AlertSettings::load();
    if (read == settings_) return;
    settings_ = read;
    Q_EMIT changed();
}

}  // namespace holdara::ui
