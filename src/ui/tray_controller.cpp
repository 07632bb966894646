#include "ui/tray_controller.h"

#include "ui/tray_host.h"
#include "ui/tray_tool_tip.h"
#include "ui/ui_log.h"

namespace holdara::ui {

namespace {

QIcon iconFor(TrayController::Label label) {
    if (label == TrayController::Label::warning) {
        return QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                QIcon(QStringLiteral(":/Holdara/Shell/icons/Warning.svg")));
    }
    return QIcon(QStringLiteral(":/Holdara/Shell/icons/TrayIcon.svg"));
}

// How often to look for a tray host that was missing at start.
constexpr int hostWatchMs = 500;

}  // namespace

TrayController::TrayController(AppStateModel& model, QObject* parent)
    : QObject(parent), model_(model) {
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
    for (const auto signal : {&AppState::started, &AppState::trayShowsWarningChanged,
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
        tray_->setToolTip(toolTip_);
        connect(tray_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) Q_EMIT activated();
                });
    }
    tray_->show();
}

std::optional<QRect> TrayController::iconGeometry() const {
    if (!tray_) return std::nullopt;
    const QRect geometry = tray_->geometry();
    if (!geometry.isValid() || geometry.isEmpty()) return std::nullopt;
    return geometry;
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
    if (tray_) tray_->setToolTip(toolTip_);
}

}  // namespace holdara::ui
