#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "format/privacy_mode.h"
#include "model/portfolio_snapshot.h"
#include "store/keyring_store.h"
#include "store/settings_catalogue.h"
#include "update/app_update_status.h"

namespace holdara {

// The Public API as the application state uses it. Failures are thrown; a
// holdara::Error carries its user-facing description.
class PublicBrokerService {
public:
    virtual ~PublicBrokerService() = default;
    virtual QCoro::Task<PortfolioSnapshot> fetchSnapshot(QString secret) = 0;
};

// The Fidelity web session as the application state uses it.
class FidelitySessionService {
public:
    virtual ~FidelitySessionService() = default;
    virtual QCoro::Task<PortfolioSnapshot> fetchPositions() = 0;
    virtual QCoro::Task<void> persistCookies() = 0;
    // Never fails.
    virtual QCoro::Task<void> signOut() = 0;
    // Never fails; false when nothing can be read.
    virtual QCoro::Task<bool> isLikelySignedIn() = 0;
    // Shows the sign-in window. `onSave` runs when the user saves the session
    // there (the window shows it is saving meanwhile, then closes);
    // `onClosed` runs when the window has closed. Failures are thrown.
    virtual QCoro::Task<void> openSignIn(bool signedIn, std::function<QCoro::Task<void>()> onSave,
                                         std::function<void()> onClosed) = 0;
};

// The check of the maker's download site for a newer build.
class UpdateCheckService {
public:
    virtual ~UpdateCheckService() = default;
    // `available` or `upToDate`; failures are thrown.
    virtual QCoro::Task<AppUpdateStatus> check() = 0;
};

// The three keyring items.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Any failure reads as absent.
    virtual QCoro::Task<std::optional<QByteArray>> getData(KeyringStore::Key key) = 0;
    // Throws KeyringError.
    virtual QCoro::Task<void> setData(QByteArray data, KeyringStore::Key key) = 0;
    // Never fails.
    virtual QCoro::Task<void> remove(KeyringStore::Key key) = 0;
};

// Where snapshots are kept between runs and read by the widgets.
class SnapshotPersistence {
public:
    virtual ~SnapshotPersistence() = default;
    virtual std::optional<PortfolioSnapshot> load(BrokerKind kind) = 0;
    // Throws a holdara::Error. Saves reach the store in the order they were asked for.
    virtual QCoro::Task<void> save(PortfolioSnapshot snapshot) = 0;
};

// Tells the widget host that the stored snapshots or settings changed. The
// privacy level goes with it: widgets follow it at once, before they read
// their files again.
class WidgetReloader {
public:
    virtual ~WidgetReloader() = default;
    virtual void reloadAllTimelines(PrivacyMode privacy) = 0;
};

// A repeating timer on the main event loop.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    // Fires `action` every `interval`; each firing may come up to `tolerance` late.
    virtual void start(std::chrono::milliseconds interval, std::chrono::milliseconds tolerance,
                       std::function<void()> action) = 0;
    virtual void stop() = 0;
};

using TimerFactory = std::function<std::unique_ptr<RepeatingTimer>()>;

// The session's mechanism for starting the application at login.
class LoginItemService {
public:
    enum class Status { notRegistered, enabled };

    virtual ~LoginItemService() = default;
    virtual Status status() = 0;
    // Throw a holdara::Error when the session refuses.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

// The value history: the figures of each successful refresh, and the trend
// they make.
class ValueHistory {
public:
    virtual ~ValueHistory() = default;
    // Never fails and never waits: a history that cannot be written is skipped.
    virtual void record(PortfolioSnapshot snapshot) = 0;
    // The broker's last `days` daily closing totals, oldest first, read after
    // every record asked for before; empty when none are kept.
    virtual QCoro::Task<QList<double>> closingTotals(BrokerKind broker, int days) = 0;
};

// Everything the application state reaches outside itself.
struct AppServices {
    std::shared_ptr<PublicBrokerService> publicBroker;
    std::shared_ptr<FidelitySessionService> fidelity;
    std::shared_ptr<UpdateCheckService> updates;
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<SnapshotPersistence> snapshots;
    std::shared_ptr<WidgetReloader> widgets;
    std::shared_ptr<LoginItemService> loginItem;
    TimerFactory makeTimer;
    std::shared_ptr<ValueHistory> history;
    std::shared_ptr<SettingsCatalogue> settings = std::make_shared<SettingsCatalogue>();
};

}  // namespace holdara
