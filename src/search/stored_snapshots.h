#pragma once

#include <sys/stat.h>

#include <QList>
#include <array>
#include <optional>

#include "model/portfolio_snapshot.h"
#include "store/shared_folder.h"

namespace holdara::search {

// The snapshots the application stored, read again only when their file (or
// the shared settings holding their copies) changed since the last look.
// Files that are too large, not plain files, links or undecodable read as
// absent, and the broker shows its set-up placeholder.
class StoredSnapshots {
public:
    explicit StoredSnapshots(SharedFolder group = SharedFolder::current());

    // Looks at the files; the brokers whose snapshot was read anew.
    QList<BrokerKind> update();
    // One per broker, in BrokerKind order.
    const std::array<PortfolioSnapshot, 2>& snapshots() const { return snapshots_; }
    const PortfolioSnapshot& snapshot(BrokerKind broker) const;

private:
    // Identifies one version of a file without reading it.
    struct FileVersion {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        timespec changed;

        bool operator==(const FileVersion& other) const;
    };
    struct Slot {
        bool looked = false;
        std::optional<FileVersion> file;
        // Only looked at while the file is not usable and its copy is read instead.
        std::optional<FileVersion> settings;
        bool fromFile = false;
    };

    bool update(BrokerKind broker, const std::optional<FileVersion>& settings);
    static FileVersion versionOf(const struct ::stat& info);

    SharedFolder group_;
    std::array<PortfolioSnapshot, 2> snapshots_;
    std::array<Slot, 2> slots_;
};

}  // namespace holdara::search
