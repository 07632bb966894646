#include "app/widget_host_launch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "store/widget_placements.h"

namespace holdara {

QString WidgetHostLaunch::executable() {
    const QString fromEnvironment = qEnvironmentVariable("HOLDARA_WIDGETS");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/holdara-widgets");
    if (QFileInfo(beside).isExecutable()) return beside;
    return QString::fromUtf8(HOLDARA_INSTALL_PREFIX) + QStringLiteral("/bin/holdara-widgets");
}

bool WidgetHostLaunch::startIfPlaced() {
    if (!WidgetPlacements::hasPlacedWidgets()) return false;
    return QProcess::startDetached(executable(), {});
}

}  // namespace holdara
