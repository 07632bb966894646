#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QRect>
#include <QWindow>

#include "ui/window_id.h"

namespace holdara::ui {

// The desktop panels' window operations for QML: their place on screen and
// whether their chart is folded, kept across runs, and their shape where no compositor blends them.
class DesktopPanelWindows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // False on an X display without a compositing manager: panels are then
    // drawn opaque and shaped instead of translucent.
    Q_PROPERTY(bool translucent READ translucent CONSTANT)

public:
    using QObject::QObject;

    // Where the user put the panel, as it was left, or its default place.
    Q_INVOKABLE static QRect savedPlacement(holdara::ui::WindowIds::WindowId id);
    Q_INVOKABLE static void saveGeometry(holdara::ui::WindowIds::WindowId id,
                                         const QRect& geometry);
    // Where the panel shows: its place, at least `minimumWidth` wide, wholly
    // inside the available area of the screen that holds it.
    Q_INVOKABLE static QRect fittedGeometry(holdara::ui::WindowIds::WindowId id,
                                            const QRect& placed, int minimumWidth);
    Q_INVOKABLE static QRect userPlacement(const QRect& placed, const QRect& applied,
                                           const QRect& now, int contentWidth);
    // Moves and resizes in one request, so the window manager never reports a
    // half-applied geometry that would pass for the user's.
    Q_INVOKABLE static void applyGeometry(QWindow* window, const QRect& geometry);

    // Whether the panel's value chart is unfolded; it starts so.
    Q_INVOKABLE static bool chartExpanded(holdara::ui::WindowIds::WindowId id);
    Q_INVOKABLE static void saveChartExpanded(holdara::ui::WindowIds::WindowId id, bool expanded);

    // Cuts the window to a rounded rectangle: how an opaque panel gets its
    // round corners without a compositor.
    Q_INVOKABLE static void shapeRounded(QWindow* window, int radius);

    static bool translucent();
};

}  // namespace holdara::ui
