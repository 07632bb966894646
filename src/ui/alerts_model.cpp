#include "ui/alerts_model.h"

#include "base/error.h"
#include "ui/ui_log.h"

namespace holdara::ui {

namespace {

// The settings window shows the stored values again after a change: one that
// could not be written springs back, and the log says why.
template <typename Write>
void writeLogged(Write write) {
    try {
        write();
    } catch (const Error& e) {
        qCWarning(lcUi).noquote() << "An alert setting was not saved:" << e.logText();
    }
}

}  // namespace

AlertsModel::AlertsModel(std::function<void()> sendTest, QObject* parent)
    : QObject(parent), sendTest_(std::move(sendTest)), settings_(AlertSettings::load()) {}

void AlertsModel::setEnabled(bool enabled) {
    writeLogged([enabled] { AlertSettings::setEnabled(enabled); });
    reload();
}

void AlertsModel::setBrokerPercent(double percent) {
    writeLogged([percent] { AlertSettings::setBrokerPercent(percent); });
    reload();
}

void AlertsModel::setPositionPercent(double percent) {
    writeLogged([percent] { AlertSettings::setPositionPercent(percent); });
    reload();
}

void AlertsModel::reload() {
    const AlertSettings read = AlertSettings::load();
    if (read == settings_) return;
    settings_ = read;
    Q_EMIT changed();
}

}  // namespace holdara::ui
