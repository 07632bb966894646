/*
 * Places the drop-down next to an anchor. It centres the window horizontally on the anchor, below
 * it when the anchor is in the upper half of the available area and above it otherwise, then
 * clamps each axis into that area. trayCorner guesses an icon rectangle from where the panel
 * leaves the screen uncovered.
 */
#include "ui/drop_down_placement.h"

#include <algorithm>

namespace holdara::ui {

namespace {

// Keeps [start, start + length) inside [low, high]; a span longer than the
// area starts at its beginning.
int clampSpan(int start, int length, int low, int high) {
    // Example: start 1900, length 300, area 0..1919 gives min(1900, 1620) = 1620. If length
    // exceeds the area, the max pins the span to low.
    return std::max(low, std::min(start, high + 1 - length));
}

}  // namespace

QPoint DropDownPlacement::place(QSize popup, std::optional<QRect> icon, QPoint pointer,
                                QRect available) {
    // A missing or invalid icon rectangle becomes a 1x1 box at the pointer.
    const QRect anchor = icon && icon->isValid() ? *icon : QRect(pointer, QSize(1, 1));
    const bool below = anchor.center().y() < available.center().y();
    const int x = anchor.center().x() - popup.width() / 2;
    // QRect::bottom() is top + height - 1, hence the + 1 before the gap.
    const int y = below ? anchor.bottom() + 1 + gap : anchor.top() - gap - popup.height();
    return {clampSpan(x, popup.width(), available.left(), available.right()),
            clampSpan(y, popup.height(), available.top(), available.bottom())};
}

QRect DropDownPlacement::trayCorner(QRect screen, QRect available) {
    constexpr int iconSize = 24;
    const int x = available.right() - iconSize;
    // Bottom panel: the screen is covered at the bottom but not the top. Example: screen bottom
    // 1079, available bottom 1039 gives {x, 1040, 24, 40}. Otherwise it is a top strip that is at
    // least 24 high.
    if (available.bottom() < screen.bottom() && available.top() == screen.top()) {
        return {x, available.bottom() + 1, iconSize, screen.bottom() - available.bottom()};
    }
    return {x, screen.top(), iconSize, std::max(iconSize, available.top() - screen.top())};
}

}  // namespace holdara::ui
