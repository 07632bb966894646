#include "app/widget_host_launch.h"

#include <QProcess>

#include "base/companion_program.h"
#include "store/widget_placements.h"

namespace holdara {

QString WidgetHostLaunch::executable() {
    return companionProgram("HOLDARA_WIDGETS", QStringLiteral("holdara-widgets"),
                            QString::fromUtf8(HOLDARA_INSTALL_PREFIX) + QStringLiteral("/bin"));
}

bool WidgetHostLaunch::startIfPlaced() {
    if (!WidgetPlacements::hasPlacedWidgets()) return false;
    return QProcess::startDetached(executable(), {});
}

}  // namespace holdara
