#pragma once

#include <QString>
#include <optional>

#include "base/error.h"
#include "model/portfolio_snapshot.h"
#include "store/app_group.h"

namespace holdara {

class SnapshotStoreError : public Error {
public:
    enum class Code { noAppGroup };

    explicit SnapshotStoreError(Code code);
    Code code() const { return code_; }

private:
    Code code_;
};

// Where snapshot files live and how they are loaded and saved. Every
// operation takes the app group it works in; by default the current one.
struct SnapshotStore {
    static std::optional<QString> containerURL(const AppGroup& group = AppGroup::current());
    static std::optional<QString> fileURL(BrokerKind kind,
                                          const AppGroup& group = AppGroup::current());
    static bool isAvailable(const AppGroup& group = AppGroup::current());

    // A snapshot file larger than this reads as absent, like a corrupt one: a
    // few thousand positions take well under a megabyte.
    static constexpr qint64 maxFileBytes = 16 << 20;

    // Never fails: absent when nothing readable is stored.
    static std::optional<PortfolioSnapshot> load(BrokerKind kind,
                                                 const AppGroup& group = AppGroup::current());
    // Throws EncodingError, Error (file system) or SnapshotStoreError.
    static void save(const PortfolioSnapshot& snapshot,
                     const AppGroup& group = AppGroup::current());

    static QString fileName(BrokerKind kind);
    static QString defaultsKey(BrokerKind kind);
};

}  // namespace holdara
