#include "ui/settings_texts.h"

#include <QCoreApplication>

namespace holdara::ui {

QString lastUpdatedText(const std::optional<QDateTime>& lastUpdate, const DateText& dates) {
    if (!lastUpdate) return QCoreApplication::translate("SettingsView", "Last updated: never");
    return QCoreApplication::translate("SettingsView", "Last updated %1")
        .arg(dates.dateAndTime(*lastUpdate));
}

TextTone updateStatusTone(AppUpdateStatus::Kind kind) {
    switch (kind) {
        case AppUpdateStatus::Kind::available:
            return TextTone::green;
        case AppUpdateStatus::Kind::failed:
            return TextTone::red;
        case AppUpdateStatus::Kind::idle:
        case AppUpdateStatus::Kind::checking:
        case AppUpdateStatus::Kind::upToDate:
            break;
    }
    return TextTone::secondary;
}

}  // namespace holdara::ui
