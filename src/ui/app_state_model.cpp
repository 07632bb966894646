/*
 * Presents the application state to QML. The constructor fills both broker presentations and the
 * shared display options from the current state, then keeps them current through the state's
 * change signals. Plain change signals are forwarded one for one to this model's notify signals,
 * so QML bindings re-read properties that read straight from the state. Actions hand what the
 * state's operations return to detach and do not wait for a result.
 */
#include "ui/app_state_model.h"

#include "base/detach.h"
#include "store/refresh_settings.h"
#include "ui/holdings_export_dialog.h"
#include "ui/settings_texts.h"
#include "views/date_text.h"

namespace holdara::ui {

// Only the All value is checked, so the casts between the two enums rely on the remaining values
// keeping the same order.
static_assert(int(AppStateModel::Privacy::All) == int(PrivacyMode::all),
              "the model's privacy names PrivacyMode's values in their order");

AppStateModel::AppStateModel(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    // Filling both presentations before connecting means QML sees current values from the first
    // read.
    for (BrokerKind broker : allBrokerKinds) showBroker(broker);
    showDisplayOptions();
    // A new snapshot re-shows only the broker it belongs to, along with that broker's current
    // health.
    connect(&state_, &AppState::snapshotChanged, this,
            [this](const PortfolioSnapshot& snapshot) { showBroker(snapshot.broker); });
    connect(&state_, &AppState::healthChanged, this, &AppStateModel::showBroker);
    // A trend change updates only the trend, leaving the shown snapshot and health alone.
    connect(&state_, &AppState::trendChanged, this,
            [this](BrokerKind broker) { presentation(broker).setTrend(state_.trend(broker)); });
    // Font scale and privacy feed one DisplayOptions value that both presentations share, so
    // either change re-applies both.
    connect(&state_, &AppState::panelFontScaleChanged, this, [this] {
        showDisplayOptions();
        Q_EMIT panelFontScaleChanged();
    });
    connect(&state_, &AppState::privacyModeChanged, this, [this] {
        showDisplayOptions();
        Q_EMIT privacyChanged();
    });
    // The state's change signals, each announcing the property of the same name.
    using Signal = void (AppState::*)();
    using Notify = void (AppStateModel::*)();
    const std::pair<Signal, Notify> forwarded[] = {
        {&AppState::isRefreshingChanged, &AppStateModel::isRefreshingChanged},
        {&AppState::lastErrorChanged, &AppStateModel::lastErrorChanged},
        {&AppState::publicSecretDraftChanged, &AppStateModel::publicSecretDraftChanged},
        {&AppState::hasPublicSecretChanged, &AppStateModel::hasPublicSecretChanged},
        {&AppState::fidelitySignedInChanged, &AppStateModel::fidelitySignedInChanged},
        {&AppState::refreshIntervalChanged, &AppStateModel::refreshIntervalChanged},
        {&AppState::showFidelityPanelChanged, &AppStateModel::showFidelityPanelChanged},
        {&AppState::showPublicPanelChanged, &AppStateModel::showPublicPanelChanged},
        {&AppState::launchAtLoginChanged, &AppStateModel::launchAtLoginChanged},
        {&AppState::refreshOnlyWhileMarketOpenChanged,
         &AppStateModel::refreshOnlyWhileMarketOpenChanged},
        {&AppState::updateStatusChanged, &AppStateModel::updateStatusChanged},
        {&AppState::isUpdatingChanged, &AppStateModel::isUpdatingChanged},
        {&AppState::trayShowsWarningChanged, &AppStateModel::trayShowsWarningChanged},
        {&AppState::lastHoldingsUpdateChanged, &AppStateModel::lastUpdatedTextChanged},
    };
    // Each state signal is connected to its notify signal; the holdings-update signal maps to
    // lastUpdatedTextChanged because that text is derived from it.
    for (const auto& [signal, notify] : forwarded) connect(&state_, signal, this, notify);
}

views::BrokerPresentation& AppStateModel::presentation(BrokerKind broker) {
    // Any broker kind other than publicBroker maps to fidelity_.
    return broker == BrokerKind::publicBroker ? public_ : fidelity_;
}

void AppStateModel::showBroker(BrokerKind broker) {
    presentation(broker).show(state_.snapshot(broker), state_.health(broker));
}

void AppStateModel::showDisplayOptions() {
    const views::DisplayOptions display{state_.panelFontScale(), state_.privacyMode()};
    fidelity_.setDisplay(display);
    public_.setDisplay(display);
}

QString AppStateModel::refreshCadence() const {
    return RefreshSettings::cadence(state_.refreshInterval());
}

void AppStateModel::exportHoldings() {
    exportHoldingsWithDialog(state_);
}

QString AppStateModel::privacyToggleText() const {
    // While figures are hidden the toggle offers to show them; otherwise it offers the last level
    // used, so after hiding all figures it reads "Hide all figures".
    if (state_.privacyMode() != PrivacyMode::off) return tr("Show figures");
    return state_.privacyLastLevel() == PrivacyMode::all ? tr("Hide all figures")
                                                         : tr("Hide amounts");
}

AppStateModel::UpdateState AppStateModel::updateState() const {
    switch (state_.updateStatus().kind()) {
        case AppUpdateStatus::Kind::available:
            return UpdateState::Available;
        case AppUpdateStatus::Kind::failed:
            return UpdateState::Failed;
        case AppUpdateStatus::Kind::checking:
            return UpdateState::Checking;
        case AppUpdateStatus::Kind::upToDate:
            return UpdateState::UpToDate;
        case AppUpdateStatus::Kind::idle:
            break;
    }
    // Idle is reached through the idle case, which breaks out of the switch.
    return UpdateState::Idle;
}

views::Tone AppStateModel::updateTone() const {
    return updateStatusTone(state_.updateStatus().kind());
}

QString AppStateModel::lastUpdatedText() const {
    return ui::lastUpdatedText(state_.lastHoldingsUpdate(), views::DateText::shared());
}

void AppStateModel::refreshAll() {
    detach(state_.refreshAll());
}

void AppStateModel::savePublicSecretAndRefresh() {
    detach(state_.savePublicSecretAndRefresh());
}

void AppStateModel::clearPublicSecret() {
    detach(state_.clearPublicSecret());
}

void AppStateModel::signOutFidelity() {
    detach(state_.signOutFidelity());
}

void AppStateModel::clearAllSecrets() {
    detach(state_.clearAllSecrets());
}

void AppStateModel::openFidelitySignIn() {
    detach(state_.openFidelitySignIn());
}

void AppStateModel::checkForAppUpdate() {
    detach(state_.checkForAppUpdate());
}

void AppStateModel::setPanelVisible(WindowId id, bool visible) {
    // A window with no broker panel gives an empty optional and is ignored.
    if (const auto broker = panelBroker(id)) state_.setPanelVisible(*broker, visible);
}

}  // namespace holdara::ui
