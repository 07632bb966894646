/*
 * Keeps each desktop panel's place on screen and whether its chart is unfolded in the application
 * settings, under keys built from the window's identifier. Placements are fitted to the current
 * screens through restoredPanelGeometry and userPlacement. Writes are synced at once, and a failed
 * sync is logged rather than raised. The file also cuts windows to rounded shapes and reports,
 * once per run, whether a compositor is running.
 */
#include "ui/desktop_panel_windows.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include "base/error.h"
#include "store/shared_folder.h"
#include "ui/panel_placement.h"
#include "ui/ui_log.h"
#include "views/compositor.h"

namespace holdara::ui {

namespace {

// With identifier "x" the key is "panels/x/geometry"; the chart key below follows the same
// pattern.
QString geometryKey(WindowId id) {
    return QStringLiteral("panels/%1/geometry").arg(identifier(id));
}

QString chartExpandedKey(WindowId id) {
    return QStringLiteral("panels/%1/chartExpanded").arg(identifier(id));
}

}  // namespace

QRect DesktopPanelWindows::savedPlacement(WindowId id) {
    const QVariant stored = openAppSettings()->value(geometryKey(id));
    // A missing or unreadable value passes an empty QRect to restoredPanelGeometry. It is fitted
    // with a minimum width of 0.
    return fittedGeometry(id, stored.canConvert<QRect>() ? stored.toRect() : QRect(), 0);
}

QRect DesktopPanelWindows::fittedGeometry(WindowId id, const QRect& placed, int minimumWidth) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The fallback area used when there is no primary screen: 1280×800 at the origin.
    const QRect primaryArea = primary ? primary->availableGeometry() : QRect(0, 0, 1280, 800);
    return restoredPanelGeometry(id, placed, screens, primaryArea, QSize(minimumWidth, 0));
}

QRect DesktopPanelWindows::userPlacement(const QRect& placed, const QRect& applied,
                                         const QRect& now, int contentWidth) {
    return ui::userPlacement(placed, applied, now, contentWidth);
}

void DesktopPanelWindows::applyGeometry(QWindow* window, const QRect& geometry) {
    if (window) window->setGeometry(geometry);
}

void DesktopPanelWindows::saveGeometry(WindowId id, const QRect& geometry) {
    const auto settings = openAppSettings();
    settings->setValue(geometryKey(id), geometry);
    // setValue has already changed the settings object, so a failed sync only loses the value on
    // disk.
    try {
        syncPrivately(*settings);
    } catch (const Error& e) {
        // The panel stays where it is; it opens at its old place next time.
        qCWarning(lcUi).noquote() << "A panel's place was not saved:" << e.logText();
    }
}

bool DesktopPanelWindows::chartExpanded(WindowId id) {
    // A panel with nothing stored counts as unfolded.
    return openAppSettings()->value(chartExpandedKey(id), true).toBool();
}

void DesktopPanelWindows::saveChartExpanded(WindowId id, bool expanded) {
    // A panel that opens says so too: nothing to write then.
    if (expanded == chartExpanded(id)) return;
    const auto settings = openAppSettings();
    settings->setValue(chartExpandedKey(id), expanded);
    try {
        syncPrivately(*settings);
    } catch (const Error& e) {
        qCWarning(lcUi).noquote() << "A panel's chart state was not saved:" << e.logText();
    }
}

void DesktopPanelWindows::shapeRounded(QWindow* window, int radius) {
    if (!window) return;
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), window->size()), radius, radius);
    // The mask is built from the window's size at the moment of the call and follows the curve
    // with a polygon. After a resize the window needs this call again.
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool DesktopPanelWindows::translucent() {
    // A function-local static is computed on the first call only, so a compositor that starts or
    // stops later is not seen during this run.
    static const bool value = views::compositorRunning();
    return value;
}

}  // namespace holdara::ui
