/*
 * Keeps the per-broker state that the refresh schedule and the display read: the snapshot, the
 * backoff memory, the health last announced, the trend of closing totals and whether credentials
 * are stored. Refresh results come in through succeeded and failed, which reset or advance the
 * backoff memory. takeHealthChange compares the current health with shownHealth, so a caller
 * announces each change once. The credential flag has two writers: loadStoredCredentials asks the
 * subclass once, and observeCredentials records what a sign-in flow saw. waitForStoredCredentials
 * suspends until that first load has finished.
 */
#include "app/broker_session.h"

#include <QPointer>
#include <QRandomGenerator>

#include <qcoro/qcorosignal.h>

#include "base/clock.h"
#include "model/displayed_health.h"

namespace holdara {

BrokerSession::BrokerSession(BrokerKind kind, PortfolioSnapshot loaded, QObject* parent)
    : QObject(parent), snapshot(std::move(loaded)), kind_(kind) {
    // A wait the broker asked for outlives a restart.
    memory.retryAt = snapshot.outcome().retryAt;
}

SnapshotHealth BrokerSession::health(double refreshInterval) const {
    return displayedHealth(snapshot, Clock::now(), running, refreshInterval);
}

bool BrokerSession::takeHealthChange(double refreshInterval) {
    SnapshotHealth now = health(refreshInterval);
    if (now == shownHealth) return false;
    shownHealth = std::move(now);
    return true;
}

void BrokerSession::succeeded() {
    memory.retryAt.reset();
    memory.backoffFailures = 0;
}

const std::optional<QDateTime>& BrokerSession::failed(const FailureKind& failure,
                                                      const QDateTime& now,
                                                      const RefreshSchedule::Settings& settings) {
    const bool backsOff =
        failure.state == HealthState::throttled || failure.state == HealthState::offline;
    // Only throttled and offline failures grow the count, and any other kind resets it to 0. For
    // example, throttled, throttled, offline gives 1, 2, 3, and a different failure after them
    // gives 0.
    memory.backoffFailures = backsOff ? memory.backoffFailures + 1 : 0;
    // A little jitter keeps many clients from coming back at the same second.
    memory.retryAt =
        RefreshSchedule::retryTime(failure.state, failure.retryAfter, memory.backoffFailures, now,
                                   settings, QRandomGenerator::global()->generateDouble());
    return memory.retryAt;
}

QCoro::Task<void> BrokerSession::loadTrend(std::shared_ptr<ValueHistory> history, int days) {
    QPointer<BrokerSession> self(this);
    QList<double> totals = co_await history->closingTotals(kind_, days);
    // The session may be destroyed while the coroutine waits; the QPointer is then null and
    // nothing is touched. A trend equal to the current one emits nothing.
    if (!self || trend == totals) co_return;
    trend = std::move(totals);
    Q_EMIT trendChanged();
}

QCoro::Task<void> BrokerSession::loadStoredCredentials() {
    QPointer<BrokerSession> self(this);
    const bool stored = co_await readCredentialsStored();
    if (!self) co_return;
    if (!credentialsObserved_) setCredentialsStored(stored);
    // Set even when an observed answer won over the loaded one, so every waiter resumes either
    // way.
    credentialsKnown_ = true;
    Q_EMIT credentialsLoaded();
}

QCoro::Task<void> BrokerSession::waitForStoredCredentials() {
    // Returns at once after the first load. Otherwise it resumes on the next credentialsLoaded, so
    // loadStoredCredentials must still be started for the wait to end.
    if (credentialsKnown_) co_return;
    co_await qCoro(this, &BrokerSession::credentialsLoaded);
}

void BrokerSession::observeCredentials(bool stored) {
    credentialsObserved_ = true;
    setCredentialsStored(stored);
}

void BrokerSession::setCredentialsStored(bool stored) {
    // The signal fires only on a real change.
    if (credentialsStored_ == stored) return;
    credentialsStored_ = stored;
    Q_EMIT credentialsStoredChanged();
}

}  // namespace holdara
