#pragma once

#include <QList>
#include <QObject>
#include <memory>

#include <qcoro/qcorotask.h>

#include "app/app_services.h"
#include "app/refresh_outcome.h"
#include "app/refresh_schedule.h"
#include "model/portfolio_snapshot.h"

namespace holdara {

// One broker as the application keeps it: its snapshot, whether a refresh
// runs and whether another is asked for, what the schedule remembers, the
// health last announced, the trend of its closing totals, and whether what it
// signs in with is stored. Each broker's session fetches through its adapter;
// the application state drives them all alike.
class BrokerSession : public QObject {
    Q_OBJECT

public:
    // What a fetch brought: figures to record as a refresh, or a placeholder
    // shown when there is nothing to fetch with.
    struct Fetched {
        PortfolioSnapshot snapshot;
        bool placeholder = false;
    };

    BrokerSession(BrokerKind kind, PortfolioSnapshot loaded, QObject* parent = nullptr);

    BrokerKind kind() const { return kind_; }
    // Public: the API secret is stored; Fidelity: a session is signed in.
    bool credentialsStored() const { return credentialsStored_; }
    bool credentialsKnown() const { return credentialsKnown_; }

    // Asks the keyring once whether credentials are stored; a flow that has
    // seen them meanwhile has the newer answer and keeps it.
    QCoro::Task<void> loadStoredCredentials();
    QCoro::Task<void> waitForStoredCredentials();

    // Failures are thrown.
    virtual QCoro::Task<Fetched> fetch() = 0;

    // The health of the figures as shown now.
    SnapshotHealth health(double refreshInterval) const;
    // Whether the health shown has changed since it was last taken.
    bool takeHealthChange(double refreshInterval);
    // A refresh brought figures: the backoff starts over.
    void succeeded();
    // A refresh failed: when to try again, counting failures that back off.
    const std::optional<QDateTime>& failed(const FailureKind& failure, const QDateTime& now,
                                           const RefreshSchedule::Settings& settings);
    // Reads the trend of daily closing totals anew.
    QCoro::Task<void> loadTrend(std::shared_ptr<ValueHistory> history, int days);

    PortfolioSnapshot snapshot;
    bool running = false;
    bool queued = false;
    RefreshSchedule::BrokerMemory memory;
    SnapshotHealth shownHealth;
    QList<double> trend;
    // What was loaded has been mended: the stored file is to be written again.
    bool storedNeedsRewrite = false;

Q_SIGNALS:
    void credentialsStoredChanged();
    void credentialsLoaded();
    void trendChanged();

protected:
    // Never fails; false when nothing can be read.
    virtual QCoro::Task<bool> readCredentialsStored() = 0;
    // What a flow has just seen of the stored credentials.
    void observeCredentials(bool stored);

private:
    void setCredentialsStored(bool stored);

    BrokerKind kind_;
    bool credentialsStored_ = false;
    bool credentialsKnown_ = false;
    bool credentialsObserved_ = false;
};

}  // namespace holdara
