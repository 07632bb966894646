/*
 * Keeps each broker's snapshot in two places: a JSON file per broker in the shared folder, and a
 * copy under a per-broker key in the shared settings. load tries the file first, then the copy,
 * and every failure reads as absent. save shrinks the encoding to the file limit, writes the file
 * atomically, then updates or removes the copy and syncs the settings. It throws when neither
 * place can be used.
 */
#include "store/snapshot_store.h"

#include <QCoreApplication>

#include "model/snapshot_json.h"
#include "store/atomic_file.h"
#include "store/bounded_file.h"
#include "store/shared_folder_location.h"
#include "store/store_log.h"

namespace holdara {

// Reads that leave readSpareBytes of spare capacity past their data then always leave at least the
// padding the snapshot parser can use.
static_assert(qsizetype(readSpareBytes) >= snapshotParsePadding);

SnapshotStoreError::SnapshotStoreError(Code code)
    : Error(QCoreApplication::translate("SnapshotStoreError",
                                        "The shared folder is unavailable, so widgets cannot read "
                                        "holdings. Check that %1 can be created.")
                .arg(sharedFolderLocation())),
      code_(code) {}

QString SnapshotStore::fileName(BrokerKind kind) {
    return QStringLiteral("positions-") + QLatin1StringView(rawValue(kind)) +
           QStringLiteral(".json");
}

QString SnapshotStore::defaultsKey(BrokerKind kind) {
    return QStringLiteral("snapshot.") + QLatin1StringView(rawValue(kind));
}

std::optional<QString> SnapshotStore::folderPath(const SharedFolder& group) {
    return group.folderPath;
}

std::optional<QString> SnapshotStore::filePath(BrokerKind kind, const SharedFolder& group) {
    if (!group.folderPath) return std::nullopt;
    return *group.folderPath + u'/' + fileName(kind);
}

bool SnapshotStore::isAvailable(const SharedFolder& group) {
    return group.folderPath.has_value() || group.openSharedSettings() != nullptr;
}

std::optional<PortfolioSnapshot> SnapshotStore::decodeStored(const QByteArray& bytes) {
    try {
        // The flag tells decodeSnapshot whether the buffer has snapshotParsePadding spare bytes
        // past its data; bytes taken from QSettings may have none, so it is checked per buffer
        // rather than assumed.
        return decodeSnapshot(std::string_view(bytes.constData(), size_t(bytes.size())),
                              bytes.capacity() - bytes.size() >= snapshotParsePadding);
    } catch (const Error& e) {
        qCDebug(lcStore).noquote() << "A stored snapshot reads as absent:" << e.logText();
        return std::nullopt;
    }
}

std::optional<PortfolioSnapshot> SnapshotStore::loadSharedCopy(BrokerKind kind,
                                                               const SharedFolder& group) {
    const auto shared = group.openSharedSettings();
    if (!shared) return std::nullopt;
    const QVariant value = shared->value(defaultsKey(kind));
    if (!value.isValid()) return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    // Copies over the file's limit are refused before any decoding, as an oversized file would be.
    if (bytes.size() > maxFileBytes) return std::nullopt;
    return decodeStored(bytes);
}

std::optional<PortfolioSnapshot> SnapshotStore::load(BrokerKind kind, const SharedFolder& group) {
    if (const auto path = filePath(kind, group)) {
        if (const auto bytes = readFileBounded(*path, maxFileBytes)) {
            // A file that exists but does not decode falls through to the shared copy rather than
            // reading as absent.
            if (auto snapshot = decodeStored(*bytes)) return snapshot;
        }
    }
    return loadSharedCopy(kind, group);
}

QByteArray SnapshotStore::encodeWithinLimit(PortfolioSnapshot snapshot) {
    QByteArray bytes = encodeSnapshot(snapshot);
    // Only texts at their bounds on every one of many positions get here: the
    // file keeps the most valuable half until the readers accept it.
    while (bytes.size() > maxFileBytes && !snapshot.positions.isEmpty()) {
        qCDebug(lcStore) << "A snapshot of" << snapshot.positions.size() << "positions takes"
                         << bytes.size() << "bytes; half of them are stored";
        Position::sortByValue(snapshot.positions);
        // Each pass halves the list and encodes again, so 3,000 positions become 1,500, then 750,
        // until the bytes fit; an empty list ends the loop even if it still does not fit.
        snapshot.positions.resize(snapshot.positions.size() / 2);
        bytes = encodeSnapshot(snapshot);
    }
    return bytes;
}

void SnapshotStore::save(const PortfolioSnapshot& snapshot, const SharedFolder& group) {
    const QByteArray bytes = encodeWithinLimit(snapshot);
    if (const auto folder = folderPath(group)) {
        makePrivateDirectory(*folder);
        // filePath is present whenever folderPath is, so the dereference holds; a write error here
        // throws before the shared settings are touched.
        writeFileAtomically(*filePath(snapshot.broker, group), bytes);
    }
    const auto shared = group.openSharedSettings();
    if (shared) {
        // Without the file the copy is all there is, whatever its size; an
        // older copy is never left beside a newer file.
        if (bytes.size() <= maxSharedCopyBytes || !group.folderPath) {
            shared->setValue(defaultsKey(snapshot.broker), bytes);
        } else {
            shared->remove(defaultsKey(snapshot.broker));
        }
        // Throws Error when the settings cannot be written, even though the file above may already
        // hold the new snapshot.
        syncPrivately(*shared);
    }
    // A missing folder or missing shared settings alone is no error; only when both are missing
    // has the snapshot gone nowhere.
    if (!shared && !group.folderPath)
        throw SnapshotStoreError(SnapshotStoreError::Code::noSharedFolder);
}

}  // namespace holdara
