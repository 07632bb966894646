#include "store/snapshot_store.h"

#include <QCoreApplication>

#include "model/snapshot_json.h"
#include "store/app_group_location.h"
#include "store/atomic_file.h"
#include "store/bounded_file.h"
#include "store/store_log.h"

namespace holdara {

SnapshotStoreError::SnapshotStoreError(Code code)
    : Error(QCoreApplication::translate("SnapshotStoreError",
                                        "The shared folder is unavailable, so widgets cannot read "
                                        "holdings. Check that %1 can be created.")
                .arg(appGroupLocation())),
      code_(code) {}

QString SnapshotStore::fileName(BrokerKind kind) {
    return QStringLiteral("positions-") + QLatin1StringView(rawValue(kind)) +
           QStringLiteral(".json");
}

QString SnapshotStore::defaultsKey(BrokerKind kind) {
    return QStringLiteral("snapshot.") + QLatin1StringView(rawValue(kind));
}

std::optional<QString> SnapshotStore::containerURL(const AppGroup& group) {
    return group.containerPath;
}

std::optional<QString> SnapshotStore::fileURL(BrokerKind kind, const AppGroup& group) {
    if (!group.containerPath) return std::nullopt;
    return *group.containerPath + u'/' + fileName(kind);
}

bool SnapshotStore::isAvailable(const AppGroup& group) {
    return group.containerPath.has_value() || group.openSuite() != nullptr;
}

namespace {

std::optional<PortfolioSnapshot> decoded(const QByteArray& bytes) {
    try {
        return decodeSnapshot(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const Error& e) {
        qCDebug(lcStore).noquote() << "A stored snapshot reads as absent:" << e.logText();
        return std::nullopt;
    }
}

}  // namespace

std::optional<PortfolioSnapshot> SnapshotStore::load(BrokerKind kind, const AppGroup& group) {
    if (const auto path = fileURL(kind, group)) {
        if (const auto bytes = readFileBounded(*path, maxFileBytes)) {
            if (auto snapshot = decoded(*bytes)) return snapshot;
        }
    }
    if (const auto suite = group.openSuite()) {
        const QVariant value = suite->value(defaultsKey(kind));
        if (value.isValid()) return decoded(value.toByteArray());
    }
    return std::nullopt;
}

void SnapshotStore::save(const PortfolioSnapshot& snapshot, const AppGroup& group) {
    const QByteArray bytes = encodeSnapshot(snapshot);
    if (const auto container = containerURL(group)) {
        makePrivateDirectory(*container);
        writeFileAtomically(*fileURL(snapshot.broker, group), bytes);
    }
    const auto suite = group.openSuite();
    if (suite) {
        suite->setValue(defaultsKey(snapshot.broker), bytes);
        syncPrivately(*suite);
    }
    if (!suite && !group.containerPath)
        throw SnapshotStoreError(SnapshotStoreError::Code::noAppGroup);
}

}  // namespace holdara
