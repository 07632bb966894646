#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace holdara::ui {

// Where the drop-down goes: under (or, for a panel at the bottom, over) the
// tray icon when its place is known, else at the pointer; always wholly
// inside the screen's available area when it fits there.
struct DropDownPlacement {
    static constexpr int gap = 4;

    static QPoint place(QSize popup, std::optional<QRect> icon, QPoint pointer, QRect available);
    // Where the tray most likely is when the panel does not tell: at the
    // right end of the panel the screen's available area leaves out (top or
    // bottom, else the top right corner).
    static QRect trayCorner(QRect screen, QRect available);
};

}  // namespace holdara::ui
