#include "ui/panel_placement.h"

#include <algorithm>

namespace holdara::ui {

namespace {

QRect atCorner(const QString& windowID, const QSize& size, const QRect& available) {
    const int x = windowID == QLatin1String("fidelity-desktop")
                      ? available.left()
                      : available.left() + std::max(0, available.width() - size.width());
    return {QPoint(x, available.top()), size};
}

}  // namespace

QRect defaultPanelGeometry(const QString& windowID, const QRect& available) {
    return atCorner(windowID, panelDefaultSize, available);
}

QRect restoredPanelGeometry(const QString& windowID, const std::optional<QRect>& saved,
                            const QList<QRect>& availableScreens, const QRect& primaryAvailable) {
    if (!saved || !saved->isValid()) return defaultPanelGeometry(windowID, primaryAvailable);
    QRect geometry(saved->topLeft(), saved->size().expandedTo(panelMinimumSize));
    const QPoint centre = geometry.center();
    const bool onScreen = std::any_of(availableScreens.cbegin(), availableScreens.cend(),
                                      [&](const QRect& screen) { return screen.contains(centre); });
    if (onScreen) return geometry;
    const QSize size =
        geometry.size().boundedTo(primaryAvailable.size()).expandedTo(panelMinimumSize);
    return atCorner(windowID, size, primaryAvailable);
}

}  // namespace holdara::ui
