#pragma once

#include <QString>
#include <optional>

#include "base/error.h"
#include "model/portfolio_snapshot.h"
#include "store/shared_folder.h"

namespace holdara {

class SnapshotStoreError : public Error {
public:
    enum class Code { noSharedFolder };

    explicit SnapshotStoreError(Code code);
    Code code() const { return code_; }

private:
    Code code_;
};

// Where snapshot files live and how they are loaded and saved. Every
// operation takes the app group it works in; by default the current one.
struct SnapshotStore {
    static std::optional<QString> folderPath(const SharedFolder& group = SharedFolder::current());
    static std::optional<QString> filePath(BrokerKind kind,
                                           const SharedFolder& group = SharedFolder::current());
    static bool isAvailable(const SharedFolder& group = SharedFolder::current());

    // A snapshot file larger than this reads as absent, like a corrupt one: a
    // few thousand positions take well under a megabyte, and the most a
    // snapshot keeps (SnapshotBounds) about 7 MB. The copy in the shared
    // settings obeys the same limit.
    static constexpr qint64 maxFileBytes = 16 << 20;
    // Beside the file, the shared settings keep a copy only up to this size
    // (a few thousand positions): the small settings stored with it are read
    // by parsing the whole settings file, which Qt then keeps in memory for
    // good, so a copy of megabytes costs every program that reads them.
    static constexpr qint64 maxSharedCopyBytes = 1 << 20;

    // Never fails: absent when nothing readable is stored.
    static std::optional<PortfolioSnapshot> load(
        BrokerKind kind, const SharedFolder& group = SharedFolder::current());
    // The copy kept in the shared settings, for readers without the file:
    // absent when missing, over the file's size limit or unreadable.
    static std::optional<PortfolioSnapshot> loadSharedCopy(
        BrokerKind kind, const SharedFolder& group = SharedFolder::current());
    // A stored snapshot's bytes; absent, with the reason logged, when unreadable.
    static std::optional<PortfolioSnapshot> decodeStored(const QByteArray& bytes);
    // The file's bytes, never over maxFileBytes: what the readers would refuse
    // is never written.
    static QByteArray encodeWithinLimit(PortfolioSnapshot snapshot);
    // Throws EncodingError, Error (file system) or SnapshotStoreError.
    static void save(const PortfolioSnapshot& snapshot,
                     const SharedFolder& group = SharedFolder::current());

    static QString fileName(BrokerKind kind);
    static QString defaultsKey(BrokerKind kind);
};

}  // namespace holdara
