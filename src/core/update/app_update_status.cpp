/*
 * Turns an update status into the sentence the user sees. Only available and failed use the
 * payload: available puts the version label into a sentence, and failed shows the payload as the
 * whole text.
 */
#include "update/app_update_status.h"

#include <QCoreApplication>

namespace holdara {

QString AppUpdateStatus::message() const {
    switch (kind_) {
        case Kind::available:
            return QCoreApplication::translate("AppUpdateStatus", "Version %1 is available.")
                .arg(payload_);
        case Kind::failed:
            return payload_;
        case Kind::idle:
            return QCoreApplication::translate("AppUpdateStatus", "Not checked yet.");
        case Kind::checking:
            return QCoreApplication::translate("AppUpdateStatus", "Checking for updates\u2026");
        case Kind::upToDate:
            return QCoreApplication::translate("AppUpdateStatus", "You're on the latest version.");
    }
    // Reached only for a kind value outside the enum, which gives an empty text.
    return {};
}

}  // namespace holdara
