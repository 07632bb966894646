#include "ui/app_state_model.h"

#include "base/detach.h"
#include "store/refresh_settings.h"
#include "ui/settings_texts.h"
#include "views/date_text.h"

namespace holdara::ui {

AppStateModel::AppStateModel(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    for (BrokerKind broker : allBrokerKinds) presentation(broker).show(state_.snapshot(broker));
    showDisplayOptions();
    connect(&state_, &AppState::snapshotChanged, this, [this](const PortfolioSnapshot& snapshot) {
        presentation(snapshot.broker).show(snapshot);
    });
    connect(&state_, &AppState::panelFontScaleChanged, this, [this] {
        showDisplayOptions();
        Q_EMIT panelFontScaleChanged();
    });
    connect(&state_, &AppState::isRefreshingChanged, this, &AppStateModel::isRefreshingChanged);
    connect(&state_, &AppState::lastErrorChanged, this, &AppStateModel::lastErrorChanged);
    connect(&state_, &AppState::publicSecretDraftChanged, this,
            &AppStateModel::publicSecretDraftChanged);
    connect(&state_, &AppState::hasPublicSecretChanged, this,
            &AppStateModel::hasPublicSecretChanged);
    connect(&state_, &AppState::fidelitySignedInChanged, this,
            &AppStateModel::fidelitySignedInChanged);
    connect(&state_, &AppState::refreshIntervalChanged, this,
            &AppStateModel::refreshIntervalChanged);
    connect(&state_, &AppState::showFidelityPanelChanged, this,
            &AppStateModel::showFidelityPanelChanged);
    connect(&state_, &AppState::showPublicPanelChanged, this,
            &AppStateModel::showPublicPanelChanged);
    connect(&state_, &AppState::launchAtLoginChanged, this, &AppStateModel::launchAtLoginChanged);
    connect(&state_, &AppState::updateStatusChanged, this, &AppStateModel::updateStatusChanged);
    connect(&state_, &AppState::isUpdatingChanged, this, &AppStateModel::isUpdatingChanged);
    connect(&state_, &AppState::trayShowsWarningChanged, this,
            &AppStateModel::trayShowsWarningChanged);
    connect(&state_, &AppState::lastHoldingsUpdateChanged, this,
            &AppStateModel::lastUpdatedTextChanged);
}

views::BrokerPresentation& AppStateModel::presentation(BrokerKind broker) {
    return broker == BrokerKind::publicBroker ? public_ : fidelity_;
}

void AppStateModel::showDisplayOptions() {
    const views::DisplayOptions display{state_.panelFontScale()};
    fidelity_.setDisplay(display);
    public_.setDisplay(display);
}

QString AppStateModel::refreshLabel() const {
    return QCoreApplication::translate(
        "RefreshSettings", qPrintable(RefreshSettings::label(state_.refreshInterval())));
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
    if (const auto broker = panelBroker(id)) state_.setPanelVisible(*broker, visible);
}

}  // namespace holdara::ui
