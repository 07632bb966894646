/*
 * Places windows within the screens' available areas. A saved rectangle is kept on the area
 * holding its centre, bounded in size, and shifted inside that area. A default size is centred in
 * an area minus the frame allowance. fitToScreen applies the default fit to a window's current
 * size on its own screen.
 */
#include "views/restored_geometry.h"

#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace holdara::views {

namespace {

// Keeps [start, start + length) inside [low, low + room); a span longer than
// the area starts at its beginning.
int clampSpan(qint64 start, int length, int low, int room) {
    // 64-bit sums keep extreme stored coordinates from overflowing. For start 1900, length 400,
    // low 0 and room 1920: min(1900, 1520) is 1520, so the span ends at 1920. With length 2000,
    // min gives -80 and max raises it to 0.
    return int(std::max<qint64>(low, std::min<qint64>(start, qint64(low) + room - length)));
}

}  // namespace

std::optional<QRect> clampRestoredGeometry(const QRect& saved, const QList<QRect>& availableAreas,
                                           const QSize& least) {
    // An empty or negative size gives no place.
    if (!saved.isValid()) return std::nullopt;
    const QPoint centre = saved.center();
    // The first area in list order that contains the centre wins.
    const auto area = std::find_if(availableAreas.cbegin(), availableAreas.cend(),
                                   [&](const QRect& screen) { return screen.contains(centre); });
    if (area == availableAreas.cend()) return std::nullopt;
    const QSize size =
        saved.size().boundedTo(area->size()).boundedTo(maximumRestoredSize).expandedTo(least);
    return QRect(QPoint(clampSpan(saved.left(), size.width(), area->left(), area->width()),
                        clampSpan(saved.top(), size.height(), area->top(), area->height())),
                 size);
}

QRect fittedDefaultGeometry(const QSize& wanted, const QRect& available, const QSize& least) {
    // The title bar's room is kept at the top, and the border's room on the other three sides.
    const QRect inner = available.adjusted(frameSide, frameTop, -frameSide, -frameSide);
    const QSize size = wanted.boundedTo(inner.size()).expandedTo(least);
    // When `least` makes the window wider than the inner area, it starts at the inner left edge
    // instead of a negative offset.
    const int x = inner.left() + std::max(0, (inner.width() - size.width()) / 2);
    const int y = inner.top() + std::max(0, (inner.height() - size.height()) / 2);
    return {QPoint(x, y), size};
}

void fitToScreen(QWindow& window) {
    // A window without a screen keeps its geometry.
    if (const QScreen* screen = window.screen()) {
        window.setGeometry(fittedDefaultGeometry(window.size(), screen->availableGeometry(),
                                                 window.minimumSize()));
    }
}

}  // namespace holdara::views
