#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "app/app_services.h"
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
    static constexpr double updateCheckInterval = 43200;

    // Loads what is stored; starts no timer, refresh or network request, and
    // reads the keyring only after returning (see storedFlagsKnown()).
    explicit AppState(AppServices services, QObject* parent = nullptr);
    AppState(AppServices services, Options options, QObject* parent = nullptr);
    ~AppState() override;

    const PortfolioSnapshot& publicSnapshot() const { return publicSnapshot_; }
    const PortfolioSnapshot& fidelitySnapshot() const { return fidelitySnapshot_; }
    const PortfolioSnapshot& snapshot(BrokerKind broker) const;
    bool isRefreshing() const { return isRefreshing_; }
    const std::optional<QString>& lastError() const { return lastError_; }
    const QString& publicSecretDraft() const { return publicSecretDraft_; }
    void setPublicSecretDraft(const QString& draft);
    bool hasPublicSecret() const { return hasPublicSecret_; }
    bool fidelitySignedIn() const { return fidelitySignedIn_; }
    double refreshInterval() const { return refreshInterval_; }
    bool showFidelityPanel() const { return showFidelityPanel_; }
    bool showPublicPanel() const { return showPublicPanel_; }
    double panelFontScale() const { return panelFontScale_; }
    bool launchAtLogin() const { return launchAtLogin_; }
    const AppUpdateStatus& updateStatus() const { return updateStatus_; }
    bool isUpdating() const { return isUpdating_; }

    bool trayShowsWarning() const;
    std::optional<QDateTime> lastHoldingsUpdate() const;

    // Whether the keyring has been asked about the Public secret and the
    // Fidelity session since construction.
    bool storedFlagsKnown() const { return storedFlagsKnown_; }
    QCoro::Task<void> waitForStoredFlags();

    // Starts the timers, a first refresh cycle and a first update check; once.
    void start();
    bool hasStarted() const { return didStart_; }
    QCoro::Task<void> refreshAll();

    void setRefreshInterval(double seconds);
    void setPanelFontScale(double scale);
    void setLaunchAtLogin(bool enabled);
    // Records whether the user wants the broker's desktop panel; opens and
    // closes no window.
    void setPanelVisible(BrokerKind broker, bool visible);

    // Public. savePublicSecret() throws KeyringError; the others never fail.
    QCoro::Task<void> savePublicSecret();
    QCoro::Task<void> savePublicSecretAndRefresh();
    QCoro::Task<void> refreshPublic();
    QCoro::Task<void> clearPublicSecret();
    // The draft without surrounding blanks, then without surrounding quotes.
    static QString cleanedSecretDraft(const QString& draft);

    // Fidelity; none of them fails.
    QCoro::Task<void> refreshFidelity();
    QCoro::Task<void> saveFidelitySession();
    QCoro::Task<void> signOutFidelity();
    QCoro::Task<void> clearAllSecrets();
    // Shows the web session's sign-in window; saving there runs
    // saveFidelitySession(). A window that cannot open sets lastError.
    QCoro::Task<void> openFidelitySignIn();

    QCoro::Task<void> checkForAppUpdate();

Q_SIGNALS:
    void snapshotChanged(const holdara::PortfolioSnapshot& snapshot);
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
    void scheduleUpdateChecks();
    void reloadWidgets();
    QCoro::Task<void> saveIgnoringFailure(PortfolioSnapshot snapshot);
    QCoro::Task<void> recordFailure(BrokerKind kind, QString description);

    void setSnapshot(const PortfolioSnapshot& snapshot);
    void setRefreshing(bool value);
    void setLastError(std::optional<QString> value);
    void setHasPublicSecret(bool value);
    void setFidelitySignedIn(bool value);
    void setShowFidelityPanel(bool value);
    void setShowPublicPanel(bool value);
    void setLaunchAtLoginFlag(bool value);
    void setUpdateStatus(const AppUpdateStatus& value);
    void setUpdating(bool value);
    // Re-derives the warning and the last update time, announcing changes.
    void updateDerived();

    AppServices services_;

    PortfolioSnapshot publicSnapshot_;
    PortfolioSnapshot fidelitySnapshot_;
    bool isRefreshing_ = false;
    std::optional<QString> lastError_;
    QString publicSecretDraft_;
    bool hasPublicSecret_ = false;
    bool fidelitySignedIn_ = false;
    double refreshInterval_ = RefreshSettings::defaultSeconds;
    bool showFidelityPanel_ = true;
    bool showPublicPanel_ = true;
    double panelFontScale_ = 1.0;
    bool launchAtLogin_ = false;
    AppUpdateStatus updateStatus_;
    bool isUpdating_ = false;

    bool trayShowsWarning_ = false;
    std::optional<QDateTime> lastHoldingsUpdate_;

    std::unique_ptr<RepeatingTimer> timer_;
    std::unique_ptr<RepeatingTimer> updateTimer_;
    bool didStart_ = false;

    bool storedFlagsKnown_ = false;
    // Set once a flow has observed the flag itself, so the start-up read,
    // which may finish later, does not overwrite a newer answer.
    bool publicFlagObserved_ = false;
    bool fidelityFlagObserved_ = false;
};

}  // namespace holdara
