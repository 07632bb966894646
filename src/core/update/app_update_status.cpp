#include "update/app_update_status.h"

namespace holdara {

QString AppUpdateStatus::message() const {
    switch (kind_) {
        case Kind::available:
            return QStringLiteral("Version ") + payload_ + QStringLiteral(" is available.");
        case Kind::failed:
            return payload_;
        case Kind::idle:
            return QStringLiteral("Not checked yet.");
        case Kind::checking:
            return QStringLiteral("Checking for updates\u2026");
        case Kind::upToDate:
            return QStringLiteral("You're on the latest version.");
    }
    return {};
}

}  // namespace holdara
