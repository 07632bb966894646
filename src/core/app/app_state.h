#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "app/app_services.h"
#include "app/broker_session.h"
#include "app/fidelity_session.h"
#include "app/public_session.h"
#include "app/refresh_schedule.h"
#include "app/update_checker.h"
#include "format/privacy_mode.h"
#include "model/portfolio_snapshot.h"
#include "store/refresh_settings.h"
#include "update/app_update_status.h"

namespace holdara {

// The one application state: both snapshots, the flags and settings the views
// show, the refresh and update timers, and the broker flows. Lives on the main
// thread; every wait is a suspension, so flows may interleave. It knows no
// screen: the desktop's views read it through a model of their own.
class AppState : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The desktop application registers its login item at first launch;
        // headless tools only read its state.
        bool manageLoginItem = true;
    };

    static constexpr double minimumRefreshInterval = 60;

    // Loads what is stored; starts no timer, refresh or network request, and
    // reads the keyring only after returning (see storedFlagsKnown()).
    explicit AppState(AppServices services, QObject* parent = nullptr);
    AppState(AppServices services, Options options, QObject* parent = nullptr);
    ~AppState() override;

    const PortfolioSnapshot& publicSnapshot() const { return snapshot(BrokerKind::publicBroker); }
    const PortfolioSnapshot& fidelitySnapshot() const { return snapshot(BrokerKind::fidelity); }
    const PortfolioSnapshot& snapshot(BrokerKind broker) const { return session(broker).snapshot; }
    const BrokerSession& session(BrokerKind broker) const { return *brokers_[size_t(broker)]; }
    bool isRefreshing() const { return isRefreshing_; }
    // The health of a broker's figures as shown now: the last refresh's
    // outcome, or that one is running, or that the figures have grown stale.
    SnapshotHealth health(BrokerKind broker) const;
    const std::optional<QString>& lastError() const { return lastError_; }
    const QString& publicSecretDraft() const { return publicSecretDraft_; }
    void setPublicSecretDraft(const QString& draft);
    bool hasPublicSecret() const { return public_->credentialsStored(); }
    bool fidelitySignedIn() const { return fidelity_->credentialsStored(); }
    double refreshInterval() const { return refreshInterval_; }
    bool refreshOnlyWhileMarketOpen() const { return onlyWhileMarketOpen_; }
    bool showFidelityPanel() const { return panelVisible(BrokerKind::fidelity); }
    bool showPublicPanel() const { return panelVisible(BrokerKind::publicBroker); }
    bool panelVisible(BrokerKind broker) const { return panelVisible_[size_t(broker)]; }
    double panelFontScale() const { return panelFontScale_; }
    PrivacyMode privacyMode() const { return privacyMode_; }
    // The hiding level a toggle goes to from off.
    PrivacyMode privacyLastLevel() const { return privacyLastLevel_; }
    bool launchAtLogin() const { return launchAtLogin_; }
    const AppUpdateStatus& updateStatus() const { return updates_.status(); }
    bool isUpdating() const { return updates_.isChecking(); }

    // The broker's daily closing totals over the last month and today's
    // latest, oldest first; empty until read from the value history.
    const QList<double>& trend(BrokerKind broker) const;
    static constexpr int trendDays = 31;

    // Why the tray shows its warning, in this order; empty while it shows the
    // application's icon.
    enum class Attention { fidelitySignIn, publicSecret, lastError, updateAvailable };
    QList<Attention> attention() const;
    bool trayShowsWarning() const { return !attention().isEmpty(); }
    std::optional<QDateTime> lastHoldingsUpdate() const;

    // Whether the keyring has been asked about the Public secret and the
    // Fidelity session since construction.
    bool storedFlagsKnown() const { return storedFlagsKnown_; }
    QCoro::Task<void> waitForStoredFlags();

    // Starts the timers, a first refresh cycle and a first update check; once.
    void start();
    bool hasStarted() const { return didStart_; }
    // Refreshes both brokers now, backing off or not.
    QCoro::Task<void> refreshAll();
    // The system woke from suspend, or reports the network back: refreshes
    // the brokers that need it.
    void systemWoke();
    void networkCameBack();

    void setRefreshInterval(double seconds);
    void setRefreshOnlyWhileMarketOpen(bool enabled);
    void setPanelFontScale(double scale);
    // Shows and hides figures on every surface of the suite at once.
    void setPrivacyMode(PrivacyMode mode);
    // A level's name or "toggle", as the switches send it; false for anything else.
    bool requestPrivacy(QStringView request);
    void setLaunchAtLogin(bool enabled);
    // Records whether the user wants the broker's desktop panel; opens and
    // closes no window.
    void setPanelVisible(BrokerKind broker, bool visible);

    // Public. savePublicSecret() throws KeyringError; the others never fail.
    // A refresh asked for while one of the same broker runs follows it once.
    QCoro::Task<void> savePublicSecret();
    QCoro::Task<void> savePublicSecretAndRefresh();
    QCoro::Task<void> refreshPublic();
    QCoro::Task<void> clearPublicSecret();

    // Fidelity; none of them fails.
    QCoro::Task<void> refreshFidelity();
    QCoro::Task<void> saveFidelitySession();
    QCoro::Task<void> signOutFidelity();
    QCoro::Task<void> clearAllSecrets();
    // Shows the web session's sign-in window; saving there runs
    // saveFidelitySession(). A window that cannot open sets lastError.
    QCoro::Task<void> openFidelitySignIn();

    QCoro::Task<void> checkForAppUpdate() { return updates_.check(); }

Q_SIGNALS:
    void snapshotChanged(const holdara::PortfolioSnapshot& snapshot);
    void isRefreshingChanged();
    void lastErrorChanged();
    void publicSecretDraftChanged();
    void hasPublicSecretChanged();
    void fidelitySignedInChanged();
    void refreshIntervalChanged();
    void refreshOnlyWhileMarketOpenChanged();
    // The shown health of a broker changed (its snapshot's outcome, a refresh
    // starting or ending, or the figures growing stale).
    void healthChanged(holdara::BrokerKind broker);
    void trendChanged(holdara::BrokerKind broker);
    void showFidelityPanelChanged();
    void showPublicPanelChanged();
    void panelFontScaleChanged();
    void privacyModeChanged();
    void launchAtLoginChanged();
    void updateStatusChanged();
    void isUpdatingChanged();
    void trayShowsWarningChanged();
    void lastHoldingsUpdateChanged();
    void storedFlagsLoaded();
    void started();
    void fidelitySignInClosed();

private:
    QCoro::Task<void> loadStoredFlags();
    void rescheduleTimer();
    void refreshWhereDue(RefreshSchedule::Trigger trigger);
    QCoro::Task<void> refreshBrokers(QList<BrokerKind> brokers);
    QCoro::Task<void> refreshBroker(BrokerKind broker);
    BrokerSession& session(BrokerKind broker) { return *brokers_[size_t(broker)]; }
    RefreshSchedule::Settings scheduleSettings() const;
    void announceHealth();
    void reloadWidgets();
    QCoro::Task<void> saveIgnoringFailure(PortfolioSnapshot snapshot);
    // Shows and saves the broker's first-run placeholder.
    QCoro::Task<void> showPlaceholder(BrokerKind broker);
    QCoro::Task<void> recordFailure(BrokerKind kind, std::exception_ptr failure);
    // Publishes and saves a refresh's result, resetting the broker's backoff.
    QCoro::Task<void> recordResult(PortfolioSnapshot result);

    // Sets a field the views read, announcing a change.
    template <typename T>
    void change(T& field, T value, void (AppState::*changed)());
    void setSnapshot(const PortfolioSnapshot& snapshot);
    void setLastError(std::optional<QString> value);
    // Runs `write`; a file it could not write (the old one stays) shows on
    // the health line.
    void reportingWriteFailure(const std::function<void()>& write);
    // Awaits `work`; a failure shows on the health line. True when it succeeded.
    QCoro::Task<bool> reportingFailure(QCoro::Task<void> work);
    // Re-derives the warning and the last update time, announcing changes.
    void updateDerived();

    AppServices services_;

    PublicSession* public_;
    FidelitySession* fidelity_;
    // Indexed by BrokerKind.
    std::array<BrokerSession*, allBrokerKinds.size()> brokers_;
    UpdateChecker updates_;
    bool isRefreshing_ = false;
    std::optional<QString> lastError_;
    QString publicSecretDraft_;
    double refreshInterval_;
    bool onlyWhileMarketOpen_;
    int refreshCycles_ = 0;
    std::array<bool, allBrokerKinds.size()> panelVisible_;
    double panelFontScale_;
    PrivacyMode privacyMode_;
    PrivacyMode privacyLastLevel_;
    bool launchAtLogin_ = false;

    bool trayShowsWarning_ = false;
    std::optional<QDateTime> lastHoldingsUpdate_;

    std::unique_ptr<RepeatingTimer> timer_;
    bool didStart_ = false;
    bool storedFlagsKnown_ = false;
};

}  // namespace holdara
