/*
 * Finds the widget host through the companion-program lookup and starts it as a detached process,
 * but only when some widget is placed.
 */
#include "app/widget_host_launch.h"

#include <QProcess>

#include "app/app_log.h"
#include "base/companion_program.h"
#include "store/widget_placements.h"

namespace holdara {

QString WidgetHostLaunch::executable() {
    return companionProgram({"HOLDARA_WIDGETS", QStringLiteral("holdara-widgets"),
                             CompanionFolder::programs, QStringLiteral("widgets")});
}

bool WidgetHostLaunch::startIfPlaced() {
    // With no placed widgets, nothing is started and false is returned.
    if (!WidgetPlacements::hasPlacedWidgets()) return false;
    const bool started = QProcess::startDetached(executable(), {});
    // The application works on without its widgets.
    if (!started) qCDebug(lcApp) << "The widget host" << executable() << "did not start";
    return started;
}

}  // namespace holdara
