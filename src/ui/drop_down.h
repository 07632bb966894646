#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <optional>

#include "ui/drop_down_startup.h"

class QQmlComponent;
class QQmlEngine;

namespace holdara::ui {

// The tray's drop-down: a frameless window with the drop-down view, made on
// first use. It runs the start-up task each time it is shown, sits at the
// tray icon (or the pointer), and hides when it loses focus or on Escape.
class DropDown : public QObject {
    Q_OBJECT

public:
    DropDown(QQmlEngine& engine, DropDownStartup startup, QObject* parent = nullptr);
    ~DropDown() override;

    // Loads and compiles the window's QML ahead of its first showing: a click
    // then only makes and draws it (well within 100 ms), and the idle program
    // does not keep a window it may not show for hours.
    void prepare();
    void toggle(std::optional<QRect> icon);
    void show(std::optional<QRect> icon);
    void hide();
    bool isVisible() const;
    QQuickWindow* window() const { return window_; }

Q_SIGNALS:
    // The first frame after a show is on screen.
    void presented();
    void visibleChanged(bool visible);

private:
    QQuickWindow* ensureWindow();

    QQmlEngine& engine_;
    DropDownStartup startup_;
    QPointer<QQmlComponent> component_;
    QPointer<QQuickWindow> window_;
    bool wasActive_ = false;
    bool awaitingFrame_ = false;
};

}  // namespace holdara::ui
