#include "ui/tray_controller.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "ui/drop_down_placement.h"
#include "ui/tray_host.h"
#include "ui/tray_tool_tip.h"
#include "ui/ui_log.h"

namespace holdara::ui {

namespace {

QIcon iconFor(TrayController::Label label) {
    // Our own marks, never the theme's: the warning is still Holdara's icon.
    if (label == TrayController::Label::warning) {
        return QIcon(QStringLiteral(":/Holdara/Shell/icons/TrayIconWarning.svg"));
    }
    return QIcon(QStringLiteral(":/Holdara/Shell/icons/TrayIcon.svg"));
}

// How often to look for a tray host that was missing at start.
constexpr int hostWatchMs = 500;

}  // namespace

TrayController::TrayController(AppStateModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    menu_.addAction(tr("Show Holdara"), this, &TrayController::showRequested);
    menu_.addSeparator();
    menu_.addAction(tr("Refresh"), this, &TrayController::refreshRequested);
    menu_.addAction(tr("Settings…"), this, &TrayController::settingsRequested);
    menu_.addAction(tr("Export holdings…"), &model_, &AppStateModel::exportHoldings);
    // Named by what it does, like the drop-down's eye.
    privacyAction_ =
        menu_.addAction(model_.privacyToggleText(), &model_, &AppStateModel::togglePrivacy);
    connect(&model_, &AppStateModel::privacyChanged, this,
            [this] { privacyAction_->setText(model_.privacyToggleText()); });
    menu_.addSeparator();
    menu_.addAction(tr("Quit"), this, &TrayController::quitRequested);
    connect(&model_, &AppStateModel::trayShowsWarningChanged, this, &TrayController::updateIcon);
    for (views::BrokerPresentation* broker : {model_.fidelityBroker(), model_.publicBroker()}) {
        connect(broker, &views::BrokerPresentation::changed, this, &TrayController::updateToolTip);
    }
    // The reasons for the warning can change while it stays.
    for (const auto signal :
         {&AppState::started, &AppState::trayShowsWarningChanged, &AppState::hasPublicSecretChanged,
          &AppState::lastErrorChanged, &AppState::updateStatusChanged}) {
        connect(&model_.state(), signal, this, &TrayController::updateToolTip);
    }
    updateToolTip();
    hostWatch_.setInterval(hostWatchMs);
    connect(&hostWatch_, &QTimer::timeout, this, [this] {
        if (!trayHostPresent()) return;
        hostWatch_.stop();
        showIcon();
        Q_EMIT installedLate();
    });
    label_ = labelFor(model_.trayShowsWarning());
}

TrayController::Label TrayController::labelFor(bool trayShowsWarning) {
    return trayShowsWarning ? Label::warning : Label::appIcon;
}

bool TrayController::install() {
    if (trayHostPresent()) {
        showIcon();
        return true;
    }
    qCDebug(lcUi) << "No tray host yet; looking for one every" << hostWatchMs << "ms";
    hostWatch_.start();
    return false;
}

void TrayController::showIcon() {
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>();
        tray_->setContextMenu(&menu_);
        tray_->setIcon(iconFor(label_));
        tray_->setToolTip(toolTipHidden_ ? QString() : toolTip_);
        connect(tray_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason != QSystemTrayIcon::Trigger) return;
                    // The pointer is on the icon: where the tray is, when it does not say.
                    lastClick_ = QCursor::pos();
                    Q_EMIT activated();
                });
    }
    tray_->show();
}

std::optional<QRect> TrayController::iconGeometry() const {
    const QRect geometry = tray_ ? tray_->geometry() : QRect();
    if (geometry.isValid() && !geometry.isEmpty()) return geometry;
    if (lastClick_) return QRect(*lastClick_ - QPoint(1, 1), QSize(3, 3));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return DropDownPlacement::trayCorner(screen->geometry(), screen->availableGeometry());
}

void TrayController::setToolTipHidden(bool hidden) {
    toolTipHidden_ = hidden;
    if (tray_) tray_->setToolTip(hidden ? QString() : toolTip_);
}

void TrayController::updateIcon() {
    const Label next = labelFor(model_.trayShowsWarning());
    if (next == label_) return;
    label_ = next;
    if (tray_) tray_->setIcon(iconFor(label_));
}

void TrayController::updateToolTip() {
    // The figures join once the state has started (the drop-down or the settings
    // came on screen): until then the application sits in the tray without
    // loading the locale data that formatting them takes.
    const AppState& state = model_.state();
    QStringList brokers;
    QString sum;
    if (state.hasStarted()) {
        brokers << model_.fidelityBroker()->tooltipLine() << model_.publicBroker()->tooltipLine();
        sum = model_.allBrokers()->tooltipLine();
    }
    toolTip_ = trayToolTip(sum, state.attention(), state.lastError(), brokers);
    if (tray_ && !toolTipHidden_) tray_->setToolTip(toolTip_);
}

}  // namespace holdara::ui
