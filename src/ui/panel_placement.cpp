/*
 * Decides where panels open and what to remember of the user's own moves. restoredPanelGeometry
 * tries the saved geometry clamped onto a screen. Failing that, it puts a bounded size into the
 * panel's corner of the primary area. userPlacement tells user changes apart from geometry the
 * program applied, and keeps a user width that only the content widened.
 */
#include "ui/panel_placement.h"

#include <algorithm>

#include "views/restored_geometry.h"
#include "views/view_metrics.h"

namespace holdara::ui {

namespace {

QRect atCorner(WindowId id, const QSize& size, const QRect& available) {
    // Right-aligned panels never start left of the area: example, area width 1920 and panel 400
    // give x = left + 1520; a 2000-wide panel gives x = left.
    const int x = id == WindowId::FidelityDesktop
                      ? available.left()
                      : available.left() + std::max(0, available.width() - size.width());
    return {QPoint(x, available.top()), size};
}

}  // namespace

QRect restoredPanelGeometry(WindowId id, const std::optional<QRect>& saved,
                            const QList<QRect>& availableScreens, const QRect& primaryAvailable,
                            const QSize& minimum) {
    // The larger of the panel minimum and the content's need, per dimension.
    const QSize least = views::panelMinimumSize.expandedTo(minimum);
    if (!saved || !saved->isValid()) {
        return atCorner(id, views::panelDefaultSize.expandedTo(least), primaryAvailable);
    }
    if (const auto kept = views::clampRestoredGeometry(*saved, availableScreens, least)) {
        return *kept;
    }
    // Bounded by the primary area and the maximum, then raised to least, so least wins when they
    // conflict.
    const QSize size = saved->size()
                           .boundedTo(primaryAvailable.size())
                           .boundedTo(views::maximumRestoredSize)
                           .expandedTo(least);
    return atCorner(id, size, primaryAvailable);
}

QRect userPlacement(const QRect& placed, const QRect& applied, const QRect& now, int contentWidth) {
    // Geometry the program set itself leaves the user placement unchanged.
    if (now == applied) return placed;
    // Example: contentWidth 500, placed width 400, now 480: held by content, so 400 is kept; at
    // 600 the dragged width wins.
    const bool heldByContent = now.width() <= contentWidth && placed.width() < now.width();
    return {now.topLeft(), QSize(heldByContent ? placed.width() : now.width(), now.height())};
}

}  // namespace holdara::ui
