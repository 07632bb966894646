/*
 * Holds one state of the self-update check and its message. The text field matters only for
 * available and failed.
 */
#pragma once

#include <QString>

namespace holdara {

// The state of the self-update check, as the settings window shows it.
struct AppUpdateStatus {
    enum class Kind { available, failed, idle, checking, upToDate };

    Kind kind = Kind::idle;
    QString text;  // the new version's label (available) or the failure (failed)

    static AppUpdateStatus available(QString latest) { return {Kind::available, latest}; }
    static AppUpdateStatus failed(QString message) { return {Kind::failed, message}; }
    static AppUpdateStatus idle() { return {}; }
    static AppUpdateStatus checking() { return {Kind::checking, {}}; }
    static AppUpdateStatus upToDate() { return {Kind::upToDate, {}}; }

    QString message() const {
        switch (kind) {
            case Kind::available:
                // For example, available("2.1") shows "Version 2.1 is available."
                return QStringLiteral("Version %1 is available.").arg(text);
            case Kind::failed:
                return text;
            case Kind::idle:
                return QStringLiteral("Not checked yet.");
            case Kind::checking:
                return QStringLiteral("Checking for updates…");
            case Kind::upToDate:
                return QStringLiteral("You're on the latest version.");
        }
        // Reached only by a kind outside the enum, which gets an empty message.
        return {};
    }

    // Compares both kind and text, so two failures with different messages are unequal.
    bool operator==(const AppUpdateStatus&) const = default;
};

}  // namespace holdara
