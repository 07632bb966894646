/*
 * Checks StoredSnapshots, which holds one snapshot per broker, read on update, and reports the
 * brokers whose snapshot changed since the last update. A broker with nothing readable gets its
 * setup placeholder. Huge, truncated, linked or folder entries read as absent. Without a file, the
 * copy kept in shared settings is read. The clock is pinned so placeholders made at different
 * moments compare equal.
 */
#include "search/stored_snapshots.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/clock.h"
#include "model/snapshot_json.h"
#include "search/search_samples.h"
#include "store/snapshot_store.h"
#include "support/qt_printers.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara::search {
namespace {

const QDateTime read = QDateTime::fromString("2026-12-16T10:50:00Z", Qt::ISODate);

// A clock pinned at `read`, so that placeholders made at different moments agree.
class StoredSnapshotsTest : public ::testing::Test {
protected:
    StoredSnapshotsTest() {
        // Pinned for the fixture's lifetime; the destructor's empty source ends the pinning.
        Clock::setSource([] { return read; });
    }
    ~StoredSnapshotsTest() override { Clock::setSource({}); }

    // Dereferences the optional path, taking the fresh shared folder to give one.
    static QString publicFile() { return *SnapshotStore::filePath(BrokerKind::publicBroker); }
    // A failed ASSERT here returns only from this helper, not from the test.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static bool isPlaceholder(const PortfolioSnapshot& snapshot) {
        // Equality with a new placeholder holds only because the pinned clock makes both alike.
        return snapshot == PortfolioSnapshot::setup(snapshot.broker);
    }

    holdara::test::TempGroup group;
    // A folder outside the shared one, so a link can point out of it.
    QTemporaryDir elsewhere;
};

TEST_F(StoredSnapshotsTest, ReadsAFileAgainOnlyWhenItChanged) {
    using Brokers = QList<BrokerKind>;
    StoredSnapshots stored;
    // The first update reports both brokers, as none had been read; the next reports none.
    EXPECT_EQ(stored.update(), (Brokers{BrokerKind::fidelity, BrokerKind::publicBroker}));
    EXPECT_TRUE(isPlaceholder(stored.snapshot(BrokerKind::publicBroker)));
    EXPECT_EQ(stored.update(), Brokers());

    PortfolioSnapshot snapshot = test::publicSample(read);
    SnapshotStore::save(snapshot);
    // The shared settings' copy changed too, but Fidelity has no copy to read.
    EXPECT_EQ(stored.update(), (Brokers{BrokerKind::fidelity, BrokerKind::publicBroker}));
    EXPECT_EQ(stored.snapshot(BrokerKind::publicBroker), snapshot);
    EXPECT_TRUE(isPlaceholder(stored.snapshot(BrokerKind::fidelity)));
    EXPECT_EQ(stored.update(), Brokers());

    SnapshotStore::save(test::fidelitySample(read));
    EXPECT_EQ(stored.update(), Brokers{BrokerKind::fidelity});
    // Only Public's saved snapshot differs now, so only Public is reported.
    snapshot.totalValue = 1;
    SnapshotStore::save(snapshot);
    EXPECT_EQ(stored.update(), Brokers{BrokerKind::publicBroker});
    EXPECT_EQ(stored.snapshot(BrokerKind::publicBroker).totalValue, 1);
}

// Written straight into the folder, without the shared settings' copy.
TEST_F(StoredSnapshotsTest, HugeTruncatedLinkedOrOddFilesReadAsAbsent) {
    // A valid encoded Public snapshot, also copied outside the shared folder as a link target.
    const QByteArray valid = encodeSnapshot(test::publicSample(read));
    const QString target = elsewhere.filePath(QStringLiteral("positions-public.json"));
    write(target, valid);
    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"huge",
         [&] { write(publicFile(), valid + QByteArray(SnapshotStore::maxFileBytes, ' ')); }},
        {"truncated", [&] { write(publicFile(), valid.left(valid.size() / 2)); }},
        {"link", [&] { ASSERT_TRUE(QFile::link(target, publicFile())); }},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(publicFile())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a valid file that is read, so the bad entry that replaces it is a
        // change update must report.
        write(publicFile(), valid);
        StoredSnapshots stored;
        stored.update();
        ASSERT_EQ(stored.snapshot(BrokerKind::publicBroker).totalValue, 40114.1);
        ASSERT_TRUE(QFile::remove(publicFile()));
        c.plant();
        EXPECT_EQ(stored.update(), QList<BrokerKind>{BrokerKind::publicBroker});
        EXPECT_TRUE(isPlaceholder(stored.snapshot(BrokerKind::publicBroker)));
        // Clears whichever entry was planted, file, link or folder, before the next case.
        QFile::remove(publicFile());
        QDir(publicFile()).removeRecursively();
    }
}

TEST_F(StoredSnapshotsTest, WithoutAFileTheSharedSettingsCopyIsRead) {
    const PortfolioSnapshot snapshot = test::publicSample(read);
    SnapshotStore::save(snapshot);
    // save wrote both the file and the shared settings' copy; with the file gone, only the copy
    // remains to be read.
    ASSERT_TRUE(QFile::remove(publicFile()));
    StoredSnapshots stored;
    stored.update();
    EXPECT_EQ(stored.snapshot(BrokerKind::publicBroker), snapshot);
}

}  // namespace
}  // namespace holdara::search
