#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QRect>
#include <QString>

class QQmlEngine;
class QJSEngine;
class QWindow;

namespace holdara::ui {

// Whether closing the panel `windowID` closes a window with this identifier
// (empty when not set) and title: the identifier decides when it is set;
// only a window without one falls back to its panel title.
bool closesPanelWindow(const QString& windowID, const QString& windowIdentifier,
                       const QString& title);

// The desktop panels' window operations for QML: closing a panel, and its
// place on screen kept across runs.
class DesktopPanelWindows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // False on an X display without a compositing manager: panels are then
    // drawn opaque and shaped instead of translucent.
    Q_PROPERTY(bool translucent READ translucent CONSTANT)

public:
    using QObject::QObject;

    // Closes that panel's window or windows, never another panel.
    Q_INVOKABLE static void close(const QString& windowID);

    // Where the panel opens: as it was left, or its default place.
    Q_INVOKABLE static QRect initialGeometry(const QString& windowID);
    Q_INVOKABLE static void saveGeometry(const QString& windowID, const QRect& geometry);

    // Cuts the window to a rounded rectangle: how an opaque panel gets its
    // round corners without a compositor.
    Q_INVOKABLE static void shapeRounded(QWindow* window, int radius);

    static bool translucent();
};

}  // namespace holdara::ui
