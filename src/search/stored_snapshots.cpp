/*
 * Keeps each broker's snapshot in memory and reads it again only when the file's stat identity
 * changes. For a snapshot that came from the shared settings copy, a change in the settings file's
 * identity also causes a reread. update() checks the settings file once and then each broker in
 * turn. A broker whose file is absent, unreadable or undecodable falls back to the shared copy
 * and, failing that, to its set-up placeholder.
 */
#include "search/stored_snapshots.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>

#include "search/search_log.h"
#include "store/bounded_file.h"
#include "store/snapshot_store.h"

namespace holdara::search {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// Device and inode catch a file replaced by rename. Size and both times catch a rewrite in place,
// since the change time moves even when the modification time is restored.
bool StoredSnapshots::FileVersion::operator==(const FileVersion& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

// Until update() runs, every broker shows its set-up placeholder.
StoredSnapshots::StoredSnapshots(SharedFolder group) : group_(std::move(group)) {
    for (BrokerKind broker : allBrokerKinds)
        snapshots_[size_t(broker)] = PortfolioSnapshot::setup(broker);
}

const PortfolioSnapshot& StoredSnapshots::snapshot(BrokerKind broker) const {
    return snapshots_[size_t(broker)];
}

StoredSnapshots::FileVersion StoredSnapshots::versionOf(const struct ::stat& info) {
    return FileVersion{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

QList<BrokerKind> StoredSnapshots::update() {
    std::optional<FileVersion> settings;
    struct stat info {};
    // The final link is not followed. A settings file that is absent or cannot be examined leaves
    // settings empty, and two empty versions compare equal, so an absence that lasts forces no
    // rereads.
    if (group_.sharedSettingsPath &&
        ::fstatat(AT_FDCWD, QFile::encodeName(*group_.sharedSettingsPath).constData(), &info,
                  AT_SYMLINK_NOFOLLOW) == 0) {
        settings = versionOf(info);
    }
    QList<BrokerKind> reread;
    for (BrokerKind broker : allBrokerKinds) {
        if (update(broker, settings)) reread.append(broker);
    }
    return reread;
}

// Returns true only when the broker's snapshot was replaced.
bool StoredSnapshots::update(BrokerKind broker, const std::optional<FileVersion>& settings) {
    Slot& slot = slots_[size_t(broker)];
    FileHandle file;
    std::optional<FileVersion> version;
    if (group_.folderPath) {
        const FileHandle folder = openFolder(*group_.folderPath);
        // A link in the file's place is refused, wherever it leads.
        if (folder.isValid()) {
            file = FileHandle(::openat(
                folder.get(), QFile::encodeName(SnapshotStore::fileName(broker)).constData(),
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        }
        struct stat info {};
        // The version comes from the opened descriptor, so it describes exactly the file that is
        // read below.
        if (file.isValid() && ::fstat(file.get(), &info) == 0) version = versionOf(info);
    }
    // Nothing is reread when this slot was looked at before and the file's version is unchanged
    // (absent both times counts as unchanged). The snapshot must also have come from the file
    // itself, or else the settings version must be unchanged too.
    if (slot.looked && slot.file == version && (slot.fromFile || slot.settings == settings)) {
        return false;
    }
    std::optional<PortfolioSnapshot> stored;
    if (version) {
        // When the bounded read or the decoding fails, stored stays empty and the shared copy is
        // tried next.
        if (const auto bytes = readBounded(file.get(), SnapshotStore::maxFileBytes)) {
            stored = SnapshotStore::decodeStored(*bytes);
        }
    }
    // The slot is filled before the fallback read, and fromFile holds only when the file itself
    // decoded. A snapshot taken from the copy therefore keeps watching the settings version.
    slot = {true, version, settings, stored.has_value()};
    if (!stored) stored = SnapshotStore::loadSharedCopy(broker, group_);
    qCDebug(lcSearch) << "Read the stored snapshot of" << brokerTitle(broker) << "anew";
    snapshots_[size_t(broker)] = stored ? std::move(*stored) : PortfolioSnapshot::setup(broker);
    return true;
}

}  // namespace holdara::search
