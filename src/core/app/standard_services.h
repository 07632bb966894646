#pragma once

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
    std::optional<PortfolioSnapshot> load(BrokerKind kind) override;
    QCoro::Task<void> save(PortfolioSnapshot snapshot) override;
};

// The value history beside the snapshots, written and read on the snapshots'
// worker thread, in the order asked for.
class SqlValueHistory : public ValueHistory {
public:
    void record(PortfolioSnapshot snapshot) override;
    QCoro::Task<QList<double>> closingTotals(BrokerKind broker, int days) override;
};

}  // namespace holdara
