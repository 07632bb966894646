/*
 * Exposes the one AppState to QML as the singleton App. Each property getter reads the state at
 * the moment it is asked, and each setter or invokable passes its value straight to the state.
 * Every property has a declared change signal for QML bindings to follow. The three broker
 * presentations are members, so QML reaches them through pointers that stay valid as long as the
 * model lives. install and create go through InstalledSingleton<AppStateModel>; DesktopShell
 * installs its model before any QML loads and installs nullptr when it is destroyed.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "app/app_state.h"
#include "ui/installed_singleton.h"
#include "ui/window_id.h"
#include "views/broker_presentation.h"
#include "views/brokers_sum_presentation.h"

namespace holdara::ui {

// The application state as the desktop's views bind to it: both brokers'
// presentations, the flags and settings with their change signals, the
// derived texts and tones, and the operations as calls that return at once.
class AppStateModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(holdara::views::BrokerPresentation* fidelityBroker READ fidelityBroker CONSTANT)
    Q_PROPERTY(holdara::views::BrokersSumPresentation* allBrokers READ allBrokers CONSTANT)
    Q_PROPERTY(holdara::views::BrokerPresentation* publicBroker READ publicBroker CONSTANT)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QString publicSecretDraft READ publicSecretDraft WRITE setPublicSecretDraft NOTIFY
                   publicSecretDraftChanged)
    Q_PROPERTY(bool hasPublicSecret READ hasPublicSecret NOTIFY hasPublicSecretChanged)
    Q_PROPERTY(bool fidelitySignedIn READ fidelitySignedIn NOTIFY fidelitySignedInChanged)
    Q_PROPERTY(double refreshInterval READ refreshInterval NOTIFY refreshIntervalChanged)
    Q_PROPERTY(QString refreshCadence READ refreshCadence NOTIFY refreshIntervalChanged)
    Q_PROPERTY(bool showFidelityPanel READ showFidelityPanel NOTIFY showFidelityPanelChanged)
    Q_PROPERTY(bool showPublicPanel READ showPublicPanel NOTIFY showPublicPanelChanged)
    Q_PROPERTY(double panelFontScale READ panelFontScale NOTIFY panelFontScaleChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool refreshOnlyWhileMarketOpen READ refreshOnlyWhileMarketOpen NOTIFY
                   refreshOnlyWhileMarketOpenChanged)
    Q_PROPERTY(UpdateState updateState READ updateState NOTIFY updateStatusChanged)
    Q_PROPERTY(QString updateMessage READ updateMessage NOTIFY updateStatusChanged)
    Q_PROPERTY(holdara::views::Tones::Tone updateTone READ updateTone NOTIFY updateStatusChanged)
    Q_PROPERTY(bool isUpdating READ isUpdating NOTIFY isUpdatingChanged)
    Q_PROPERTY(bool trayShowsWarning READ trayShowsWarning NOTIFY trayShowsWarningChanged)
    Q_PROPERTY(QString lastUpdatedText READ lastUpdatedText NOTIFY lastUpdatedTextChanged)
    Q_PROPERTY(Privacy privacy READ privacy NOTIFY privacyChanged)
    // What the privacy switch does now: "Hide amounts" or "Show figures".
    Q_PROPERTY(QString privacyToggleText READ privacyToggleText NOTIFY privacyChanged)

public:
    // updateState() turns the state's update status into one of these values, and updateMessage
    // and updateTone describe the same status.
    enum class UpdateState { Idle, Checking, UpToDate, Available, Failed };
    // Q_ENUM registers the names with the meta-object, so the updateState property and QML can use
    // them by name instead of by number.
    Q_ENUM(UpdateState)
    // The privacy levels, in the order of PrivacyMode.
    enum class Privacy { Off, Amounts, All };
    // Registered like UpdateState so that QML can pass a level by name to setPrivacy.
    Q_ENUM(Privacy)

    explicit AppStateModel(AppState& state, QObject* parent = nullptr);

    // Called by DesktopShell before QML first asks for App, and with nullptr from its destructor.
    static void install(AppStateModel* model) { InstalledSingleton<AppStateModel>::install(model); }
    // The static factory that QML_SINGLETON looks for; it hands QML whatever instance install
    // stored.
    static AppStateModel* create(QQmlEngine* qml, QJSEngine* js) {
        return InstalledSingleton<AppStateModel>::create(qml, js);
    }

    // A const method that still gives mutable access, because the model holds only a reference;
    // DesktopShell uses it to call requestPrivacy directly.
    AppState& state() const { return state_; }
    // These three properties are CONSTANT: the objects are members, so the pointers never change
    // while the model lives.
    views::BrokerPresentation* fidelityBroker() { return &fidelity_; }
    views::BrokerPresentation* publicBroker() { return &public_; }
    views::BrokersSumPresentation* allBrokers() { return &allBrokers_; }
    views::BrokerPresentation& presentation(BrokerKind broker);

    bool isRefreshing() const { return state_.isRefreshing(); }
    // With no error the state holds nullopt, which becomes an empty string, so QML tests for
    // emptiness instead of null.
    QString lastError() const { return state_.lastError().value_or(QString()); }
    QString publicSecretDraft() const { return state_.publicSecretDraft(); }
    // Writes to the state; publicSecretDraftChanged is the notify signal QML follows for this
    // property.
    void setPublicSecretDraft(const QString& draft) { state_.setPublicSecretDraft(draft); }
    bool hasPublicSecret() const { return state_.hasPublicSecret(); }
    bool fidelitySignedIn() const { return state_.fidelitySignedIn(); }
    double refreshInterval() const { return state_.refreshInterval(); }
    // Shares refreshIntervalChanged with refreshInterval, so a text bound to the cadence is read
    // again whenever the interval changes.
    QString refreshCadence() const;
    bool showFidelityPanel() const { return state_.showFidelityPanel(); }
    bool showPublicPanel() const { return state_.showPublicPanel(); }
    double panelFontScale() const { return state_.panelFontScale(); }
    bool launchAtLogin() const { return state_.launchAtLogin(); }
    bool refreshOnlyWhileMarketOpen() const { return state_.refreshOnlyWhileMarketOpen(); }
    UpdateState updateState() const;
    // updateState, updateMessage and updateTone all notify through updateStatusChanged, so one
    // status change refreshes all three.
    QString updateMessage() const { return state_.updateStatus().message(); }
    views::Tone updateTone() const;
    bool isUpdating() const { return state_.isUpdating(); }
    bool trayShowsWarning() const { return state_.trayShowsWarning(); }
    QString lastUpdatedText() const;
    // Converts by integer value, in step with setPrivacy below: PrivacyMode's value 1 becomes
    // Amounts and 2 becomes All. Both enums must list their levels in the same order.
    Privacy privacy() const { return Privacy(int(state_.privacyMode())); }
    QString privacyToggleText() const;

    // Each starts the operation and returns; the state announces what follows.
    Q_INVOKABLE void start() { state_.start(); }
    Q_INVOKABLE void refreshAll();
    Q_INVOKABLE void savePublicSecretAndRefresh();
    Q_INVOKABLE void clearPublicSecret();
    Q_INVOKABLE void signOutFidelity();
    Q_INVOKABLE void clearAllSecrets();
    Q_INVOKABLE void openFidelitySignIn();
    Q_INVOKABLE void checkForAppUpdate();
    // No check happens here; the value reaches AppState exactly as QML gave it.
    Q_INVOKABLE void setRefreshInterval(double seconds) { state_.setRefreshInterval(seconds); }
    Q_INVOKABLE void setPanelFontScale(double scale) { state_.setPanelFontScale(scale); }
    Q_INVOKABLE void setLaunchAtLogin(bool enabled) { state_.setLaunchAtLogin(enabled); }
    Q_INVOKABLE void setRefreshOnlyWhileMarketOpen(bool enabled) {
        state_.setRefreshOnlyWhileMarketOpen(enabled);
    }
    // The inverse of privacy(): Amounts (1) becomes PrivacyMode(1).
    Q_INVOKABLE void setPrivacy(holdara::ui::AppStateModel::Privacy privacy) {
        state_.setPrivacyMode(PrivacyMode(int(privacy)));
    }
    // Goes through requestPrivacy with the word "toggle", the same entry DesktopShell uses for
    // privacy requests from a launch.
    Q_INVOKABLE void togglePrivacy() { state_.requestPrivacy(u"toggle"); }
    // Asks where, then writes the current holdings there.
    Q_INVOKABLE void exportHoldings();
    // Records whether the user wants a desktop panel; other windows are not recorded.
    Q_INVOKABLE void setPanelVisible(holdara::ui::WindowIds::WindowId id, bool visible);

Q_SIGNALS:
    // refreshIntervalChanged and privacyChanged each serve two properties, and updateStatusChanged
    // serves three.
    void isRefreshingChanged();
    void lastErrorChanged();
    void publicSecretDraftChanged();
    void hasPublicSecretChanged();
    void fidelitySignedInChanged();
    void refreshIntervalChanged();
    void showFidelityPanelChanged();
    void showPublicPanelChanged();
    void panelFontScaleChanged();
    void launchAtLoginChanged();
    void refreshOnlyWhileMarketOpenChanged();
    void updateStatusChanged();
    void isUpdatingChanged();
    void trayShowsWarningChanged();
    void lastUpdatedTextChanged();
    void privacyChanged();

private:
    void showBroker(BrokerKind broker);
    void showDisplayOptions();

    // Only a reference is held, so the AppState must outlive this model.
    AppState& state_;
    // Declaration order is construction order: fidelity_ and public_ must come before allBrokers_.
    views::BrokerPresentation fidelity_{BrokerKind::fidelity};
    views::BrokerPresentation public_{BrokerKind::publicBroker};
    // Built from references to the two members above, so it always sums the same two presentations
    // that QML sees.
    views::BrokersSumPresentation allBrokers_{fidelity_, public_};
};

}  // namespace holdara::ui
