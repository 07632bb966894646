#include "ui/tray_controller.h"

namespace holdara::ui {

namespace {

QIcon iconFor(TrayController::Label label) {
    if (label == TrayController::Label::warning) {
        return QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                QIcon(QStringLiteral(":/Holdara/icons/Warning.svg")));
    }
    return QIcon(QStringLiteral(":/Holdara/icons/MenuBarIcon.svg"));
}

// How often to look for a tray host that was missing at start.
constexpr int hostWatchMs = 2000;

}  // namespace

TrayController::TrayController(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    menu_.addAction(tr("Refresh"), this, &TrayController::refreshRequested);
    menu_.addAction(tr("Settings…"), this, &TrayController::settingsRequested);
    menu_.addSeparator();
    menu_.addAction(tr("Quit"), this, &TrayController::quitRequested);
    tray_.setContextMenu(&menu_);
    tray_.setToolTip(tr("Holdara"));
    connect(&tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) Q_EMIT activated();
            });
    connect(&state_, &AppState::menuBarShowsWarningChanged, this, &TrayController::updateIcon);
    hostWatch_.setInterval(hostWatchMs);
    connect(&hostWatch_, &QTimer::timeout, this, [this] {
        if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
        hostWatch_.stop();
        tray_.show();
        Q_EMIT installedLate();
    });
    label_ = labelFor(state_.menuBarShowsWarning());
    tray_.setIcon(iconFor(label_));
}

TrayController::Label TrayController::labelFor(bool menuBarShowsWarning) {
    return menuBarShowsWarning ? Label::warning : Label::appIcon;
}

bool TrayController::install() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_.show();
        return true;
    }
    hostWatch_.start();
    return false;
}

std::optional<QRect> TrayController::iconGeometry() const {
    const QRect geometry = tray_.geometry();
    if (!geometry.isValid() || geometry.isEmpty()) return std::nullopt;
    return geometry;
}

void TrayController::updateIcon() {
    const Label next = labelFor(state_.menuBarShowsWarning());
    if (next == label_) return;
    label_ = next;
    tray_.setIcon(iconFor(label_));
}

}  // namespace holdara::ui
