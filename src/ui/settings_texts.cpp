/*
 * Builds the settings view's last-update line, translated in the SettingsView context, and picks
 * the tone for an update status.
 */
#include "ui/settings_texts.h"

#include <QCoreApplication>

namespace holdara::ui {

QString lastUpdatedText(const std::optional<QDateTime>& lastUpdate, const views::DateText& dates) {
    // With no date the "never" text is used; otherwise the date and time from DateText fill %1.
    if (!lastUpdate) return QCoreApplication::translate("SettingsView", "Last updated: never");
    return QCoreApplication::translate("SettingsView", "Last updated %1")
        .arg(dates.dateAndTime(*lastUpdate));
}

views::Tone updateStatusTone(AppUpdateStatus::Kind kind) {
    switch (kind) {
        case AppUpdateStatus::Kind::available:
            return views::Tone::Gain;
        case AppUpdateStatus::Kind::failed:
            return views::Tone::Loss;
        case AppUpdateStatus::Kind::idle:
        case AppUpdateStatus::Kind::checking:
        case AppUpdateStatus::Kind::upToDate:
            // The switch lists every kind and has no default; these three fall through to
            // Secondary.
            break;
    }
    return views::Tone::Secondary;
}

}  // namespace holdara::ui
