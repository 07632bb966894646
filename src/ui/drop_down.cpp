/*
 * Builds the tray drop-down window from a QML component on first need and shows it next to an icon
 * or the pointer. prepare compiles the component. ensureWindow creates the window once and
 * connects its focus, visibility and frame signals. show runs the start-up task, picks the screen
 * and position, then maps, raises and activates the window. wasActive_ and awaitingFrame_ are
 * reset by each show and read by the signal handlers: only a focus loss after focus was gained
 * hides the window, and presented fires once per show.
 */
#include "ui/drop_down.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

#include "ui/drop_down_placement.h"
#include "ui/ui_log.h"
#include "views/qml_object.h"
#include "views/x11_window.h"

namespace holdara::ui {

namespace {

const QUrl source(QStringLiteral("qrc:/Holdara/Shell/qml/DropDownWindow.qml"));

}  // namespace

DropDown::DropDown(QQmlEngine& engine, DropDownStartup startup, QObject* parent)
    : QObject(parent), engine_(engine), startup_(std::move(startup)) {}

DropDown::~DropDown() {
    // QPointer gives null once the window is already gone, so this deletes it at most once, and
    // deleting null does nothing.
    delete window_.data();
}

void DropDown::prepare() {
    // Parented to this, so the component is freed with the drop-down; later calls reuse it.
    if (!component_) component_ = new QQmlComponent(&engine_, source, this);
}

QQuickWindow* DropDown::ensureWindow() {
    if (window_) return window_;
    prepare();
    window_ = views::typedQmlObject<QQuickWindow>(views::createQmlObject(*component_, {}, lcUi()),
                                                  source, lcUi());
    // If creation fails, show returns without doing anything.
    if (!window_) return nullptr;
    connect(window_, &QWindow::activeChanged, this, [this] {
        // Only a loss of focus after the window has been active since this show hides it; a window
        // that never got focus stays up.
        if (window_->isActive()) {
            wasActive_ = true;
        } else if (wasActive_) {
            hide();
        }
    });
    connect(window_, &QWindow::visibleChanged, this, [this](bool visible) {
        // Hidden by Escape or by us: what it drew is not needed until next time.
        if (!visible) window_->releaseResources();
        Q_EMIT visibleChanged(visible);
    });
    connect(window_, &QQuickWindow::frameSwapped, this, [this] {
        // std::exchange clears the flag, so only the first swapped frame after a show emits
        // presented.
        if (std::exchange(awaitingFrame_, false)) Q_EMIT presented();
    });
    return window_;
}

void DropDown::toggle(std::optional<QRect> icon) {
    if (isVisible()) {
        hide();
    } else {
        show(icon);
    }
}

void DropDown::show(std::optional<QRect> icon) {
    QQuickWindow* window = ensureWindow();
    if (!window) return;
    startup_.run();
    const QPoint pointer = QCursor::pos();
    // A missing icon rectangle anchors at the pointer; if no screen holds the anchor point, the
    // primary screen is used.
    const QPoint anchor = icon ? icon->center() : pointer;
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen) screen = QGuiApplication::primaryScreen();
    window->setScreen(screen);
    window->setPosition(
        DropDownPlacement::place(window->size(), icon, pointer, screen->availableGeometry()));
    // Reset before mapping, so signals caused by this show see fresh state.
    wasActive_ = false;
    awaitingFrame_ = true;
    views::keepOutOfTaskbar(*window);
    window->show();
    window->raise();
    // The window must gain focus, so that losing it later hides the drop-down.
    window->requestActivate();
}

void DropDown::hide() {
    if (window_) window_->hide();
}

bool DropDown::isVisible() const {
    return window_ && window_->isVisible();
}

}  // namespace holdara::ui
