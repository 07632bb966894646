#include "app/standard_services.h"

#include "store/snapshot_store.h"

namespace holdara {

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::getData(KeychainStore::Key key) {
    co_return co_await KeychainStore::getData(key);
}

QCoro::Task<void> KeychainSecretStore::setData(QByteArray data, KeychainStore::Key key) {
    co_await KeychainStore::setData(std::move(data), key);
}

QCoro::Task<void> KeychainSecretStore::remove(KeychainStore::Key key) {
    co_await KeychainStore::remove(key);
}

std::optional<PortfolioSnapshot> GroupSnapshotPersistence::load(BrokerKind kind) {
    return SnapshotStore::load(kind);
}

void GroupSnapshotPersistence::save(const PortfolioSnapshot& snapshot) {
    SnapshotStore::save(snapshot);
}

}  // namespace holdara
