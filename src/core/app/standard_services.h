#pragma once

#include <array>
#include <future>
#include <memory>

#include "app/app_services.h"

namespace holdara {

// The desktop keyring.
class KeyringSecretStore : public SecretStore {
public:
    QCoro::Task<std::optional<QByteArray>> getData(KeyringStore::Key key) override;
    QCoro::Task<void> setData(QByteArray data, KeyringStore::Key key) override;
    QCoro::Task<void> remove(KeyringStore::Key key) override;
};

// The snapshot files of the current app group, written on a worker thread of
// their own: encoding a large portfolio and the synced write would stall the
// main thread.
class GroupSnapshotPersistence : public SnapshotPersistence {
public:
    GroupSnapshotPersistence() = default;
    // Starts reading every broker's snapshot at once, each on a thread of its
    // own: a large portfolio is decoded while the rest of the program starts.
    // Needs no application object yet; the first load of a broker takes it.
    static std::shared_ptr<GroupSnapshotPersistence> readingAhead();

    std::optional<PortfolioSnapshot> load(BrokerKind kind) override;
    QCoro::Task<void> save(PortfolioSnapshot snapshot) override;

private:
    std::array<std::future<std::optional<PortfolioSnapshot>>, allBrokerKinds.size()> ahead_;
};

// The value history beside the snapshots, written and read on the snapshots'
// worker thread, in the order asked for.
class SqlValueHistory : public ValueHistory {
public:
    void record(PortfolioSnapshot snapshot) override;
    QCoro::Task<QList<double>> closingTotals(BrokerKind broker, int days) override;
};

}  // namespace holdara
