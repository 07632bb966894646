/*
 * Supplies the standard services: a secret store forwarding to KeyringStore, snapshot persistence
 * that starts reading every broker's stored snapshot ahead on its own thread, and a value history
 * kept in HistoryStore. Snapshot saves, history records and history reads all go to the one pool
 * from saveThread, so a read queues behind work asked for before it.
 */
#include "app/standard_services.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>

#include <qcoro/qcorofuture.h>

#include "base/clock.h"
#include "base/serial_pool.h"
#include "store/history_store.h"
#include "store/snapshot_store.h"

namespace holdara {

namespace {

// Saves end in the order they were asked for.
QThreadPool& saveThread() {
    static SerialPool pool;
    return pool;
}

// Any exception is caught on the worker thread and handed back as a value, so save can rethrow it
// in the awaiting coroutine instead of losing it in the pool.
std::exception_ptr saveReportingFailure(const PortfolioSnapshot& snapshot) {
    try {
        SnapshotStore::save(snapshot);
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> KeyringSecretStore::getData(KeyringStore::Key key) {
    co_return co_await KeyringStore::getData(key);
}

QCoro::Task<void> KeyringSecretStore::setData(QByteArray data, KeyringStore::Key key) {
    co_await KeyringStore::setData(std::move(data), key);
}

QCoro::Task<void> KeyringSecretStore::remove(KeyringStore::Key key) {
    co_await KeyringStore::remove(key);
}

// One std::async load per broker kind starts at once; load collects each result later.
std::shared_ptr<GroupSnapshotPersistence> GroupSnapshotPersistence::readingAhead() {
    auto persistence = std::make_shared<GroupSnapshotPersistence>();
    for (const BrokerKind kind : allBrokerKinds) {
        persistence->ahead_[size_t(kind)] =
            std::async(std::launch::async, [kind] { return SnapshotStore::load(kind); });
    }
    return persistence;
}

std::optional<PortfolioSnapshot> GroupSnapshotPersistence::load(BrokerKind kind) {
    auto& ahead = ahead_[size_t(kind)];
    // get consumes the future and rethrows a failed load; afterwards valid() is false, so a second
    // load of the same kind reads the store again on the calling thread.
    if (ahead.valid()) return ahead.get();
    return SnapshotStore::load(kind);
}

QCoro::Task<void> GroupSnapshotPersistence::save(PortfolioSnapshot snapshot) {
    const std::exception_ptr failure =
        co_await QtConcurrent::run(&saveThread(), &saveReportingFailure, std::move(snapshot));
    if (failure) std::rethrow_exception(failure);
}

void SqlValueHistory::record(PortfolioSnapshot snapshot) {
    // The time is taken here, on the calling thread, so the record carries when it was asked for
    // rather than when the pool runs it.
    const QDateTime now = Clock::now();
    // The store logs why a record was not kept; the refresh goes on either way.
    saveThread().start([snapshot = std::move(snapshot), now] {
        const auto path = HistoryStore::defaultPath();
        // Without a default path, or when the store cannot open, nothing is recorded and the
        // caller is not told.
        if (!path) return;
        if (const auto store = HistoryStore::open(*path)) {
            store->record(HistoryRecord::of(snapshot), now);
        }
    });
}

QCoro::Task<QList<double>> SqlValueHistory::closingTotals(BrokerKind broker, int days) {
    co_return co_await QtConcurrent::run(&saveThread(), [broker, days] {
        QList<double> totals;
        const auto path = HistoryStore::defaultPath();
        if (!path) return totals;
        const auto store = HistoryStore::open(*path, HistoryStore::Mode::readOnly);
        if (!store) return totals;
        // A failed read gives no closes and so an empty result.
        const QList<DailyClose> closes = store->dailyCloses(broker).value_or(QList<DailyClose>{});
        // Keeps the last `days` closes: with 10 closes and days 3, mid(7) returns the last three;
        // with days above the count, mid(0) returns them all.
        for (const DailyClose& close : closes.mid(std::max<qsizetype>(0, closes.size() - days))) {
            totals.append(close.total);
        }
        return totals;
    });
}

}  // namespace holdara
