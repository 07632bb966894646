#include "ui/desktop_panel_windows.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include "store/app_group.h"
#include "ui/app_context.h"
#include "ui/compositor.h"
#include "ui/panel_placement.h"

namespace holdara::ui {

namespace {

// The titles DesktopPanelWindow.qml gives its windows, translated the same way.
QString panelTitle(const QString& windowID) {
    if (windowID == QLatin1String("fidelity-desktop")) {
        return QCoreApplication::translate("DesktopPanelWindow", "Fidelity Positions");
    }
    if (windowID == QLatin1String("public-desktop")) {
        return QCoreApplication::translate("DesktopPanelWindow", "Public Positions");
    }
    return {};
}

QString geometryKey(const QString& windowID) {
    return QStringLiteral("panels/%1/geometry").arg(windowID);
}

}  // namespace

bool closesPanelWindow(const QString& windowID, const QString& windowIdentifier,
                       const QString& title) {
    if (!windowIdentifier.isEmpty()) return windowIdentifier == windowID;
    const QString fallback = panelTitle(windowID);
    return !fallback.isEmpty() && title == fallback;
}

void DesktopPanelWindows::close(const QString& windowID) {
    if (AppContext* context = AppContext::installed()) context->windows()->close(windowID);
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (!window->isVisible()) continue;
        const QString identifier = window->property("windowID").toString();
        if (closesPanelWindow(windowID, identifier, window->title())) window->close();
    }
}

QRect DesktopPanelWindows::initialGeometry(const QString& windowID, int minimumWidth) {
    const QVariant stored = openStandardSettings()->value(geometryKey(windowID));
    const std::optional<QRect> saved =
        stored.canConvert<QRect>() ? std::optional<QRect>(stored.toRect()) : std::nullopt;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect primaryArea = primary ? primary->availableGeometry() : QRect(0, 0, 1280, 800);
    return restoredPanelGeometry(windowID, saved, screens, primaryArea, QSize(minimumWidth, 0));
}

void DesktopPanelWindows::saveGeometry(const QString& windowID, const QRect& geometry) {
    const auto settings = openStandardSettings();
    settings->setValue(geometryKey(windowID), geometry);
    syncPrivately(*settings);
}

void DesktopPanelWindows::shapeRounded(QWindow* window, int radius) {
    if (!window) return;
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), window->size()), radius, radius);
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool DesktopPanelWindows::translucent() {
    static const bool value = compositorRunning();
    return value;
}

}  // namespace holdara::ui
