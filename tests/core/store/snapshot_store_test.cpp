/*
 * Tests SnapshotStore, which saves each broker's portfolio snapshot as a JSON file in the group
 * folder and as a copy in the shared settings. It loads the snapshot from the file or, failing
 * that, from the copy. The fixture's both() builds a SharedFolder with both places inside a
 * temporary directory; other tests use one place or neither. Cases cover private permissions,
 * corrupt, over-size and non-regular files, planted links, trimming positions to fit the size
 * bounds, dropping large copies, and choosing the group from the environment.
 */
#include "store/snapshot_store.h"

#include <gtest/gtest.h>

#include "store/shared_folder_location.h"
#include "support/qt_printers.h"

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "model/snapshot_json.h"
#include "support/hostile_peer.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

class SnapshotStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString container() const { return dir.path() + QStringLiteral("/group"); }
    QString suite() const { return dir.path() + QStringLiteral("/suite.ini"); }
    // Both places: the folder itself and shared.ini inside it.
    SharedFolder both() const { return {container(), container() + QStringLiteral("/shared.ini")}; }

    // ASSERT_TRUE in a void helper only returns from the helper, so a failed open skips the write.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(SnapshotStoreTest, SaveThenLoadReturnsTheSnapshot) {
    const SharedFolder group = both();
    const PortfolioSnapshot s = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(s, group);
    EXPECT_EQ(SnapshotStore::load(BrokerKind::publicBroker, group), s);
    // Saving one broker writes nothing for the other.
    EXPECT_FALSE(SnapshotStore::load(BrokerKind::fidelity, group).has_value());
    EXPECT_EQ(*SnapshotStore::filePath(BrokerKind::publicBroker, group),
              container() + QStringLiteral("/positions-public.json"));
}

TEST_F(SnapshotStoreTest, FilesAndFolderArePrivate) {
    const SharedFolder group = both();
    SnapshotStore::save(test::fullSnapshot(), group);
    // 0x0077 masks the group and other bits of Qt's permission flags, which must all be clear.
    EXPECT_EQ(QFileInfo(container()).permissions() & 0x0077, 0) << "group or others can read";
    const QFile::Permissions perms =
        QFileInfo(*SnapshotStore::filePath(BrokerKind::fidelity, group)).permissions();
    // Owner read and write only; Qt also sets the matching user bits when the current user owns
    // the file.
    EXPECT_EQ(perms, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Exactly two files, the snapshot and shared.ini, so no temporary file was left.
    EXPECT_EQ(QDir(container()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "temporary files left behind";
}

TEST_F(SnapshotStoreTest, WithoutContainerTheSharedSuiteCarriesTheSnapshot) {
    // With no folder, save and load go through the shared settings alone.
    const SharedFolder group{std::nullopt, suite()};
    const PortfolioSnapshot s = test::fullSnapshot();
    SnapshotStore::save(s, group);
    EXPECT_EQ(SnapshotStore::load(BrokerKind::fidelity, group), s);
    EXPECT_TRUE(SnapshotStore::isAvailable(group));
}

TEST_F(SnapshotStoreTest, CorruptFileFallsBackToTheDefaultsCopy) {
    const SharedFolder group = both();
    const PortfolioSnapshot s = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(s, group);
    // Invalid JSON after a good save leaves the copy in shared.ini as the only valid source.
    writeFile(*SnapshotStore::filePath(BrokerKind::publicBroker, group), "{ not json");
    EXPECT_EQ(SnapshotStore::load(BrokerKind::publicBroker, group), s);
}

TEST_F(SnapshotStoreTest, CorruptFileWithoutCopyReadsAsAbsent) {
    // With no shared settings path there is no copy to fall back to.
    const SharedFolder group{container(), std::nullopt};
    QDir().mkpath(container());
    writeFile(*SnapshotStore::filePath(BrokerKind::fidelity, group), "\x00\xff garbage");
    EXPECT_FALSE(SnapshotStore::load(BrokerKind::fidelity, group).has_value());
}

TEST_F(SnapshotStoreTest, FileOverTheBoundOrNotAFileReadsAsAbsent) {
    const SharedFolder group = both();
    const PortfolioSnapshot copy = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(copy, group);
    const QString path = *SnapshotStore::filePath(BrokerKind::publicBroker, group);
    // Another snapshot in the file, padded with blanks (still valid JSON), so
    // that what answers tells whether the file was read.
    const QByteArray other = encodeSnapshot(test::fullSnapshot(BrokerKind::fidelity));
    // Pads the other broker's encoding with spaces up to size bytes, for example to maxFileBytes +
    // 1.
    const auto padded = [&](qint64 size) { return other + QByteArray(size - other.size(), ' '); };
    const struct {
        const char* label;
        std::function<void()> plant;
    } cases[] = {
        // Sparse: a gigabyte that takes no disk; read whole it would take the memory.
        {"1 GB sparse",
         [&] {
             writeFile(path, other);
             // resize extends the file sparsely to 2^30 bytes, one GiB.
             QFile(path).resize(qint64(1) << 30);
         }},
        {"one byte over", [&] { writeFile(path, padded(SnapshotStore::maxFileBytes + 1)); }},
        {"a FIFO", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0600); }},
        {"a folder", [&] { QDir().mkdir(path); }},
    };
    for (const auto& c : cases) {
        // Clears whatever the previous case planted, whether a file or a folder.
        QFile::remove(path);
        QDir().rmdir(path);
        c.plant();
        test::resetPeakMemory();
        const qint64 before = test::residentMemoryMB();
        QElapsedTimer clock;
        clock.start();
        // The defaults copy answers, as for a corrupt file.
        EXPECT_EQ(SnapshotStore::load(BrokerKind::publicBroker, group), copy) << c.label;
        // Under a second, and under 16 MB more memory at peak, so the file was neither read whole
        // nor waited on.
        EXPECT_LT(clock.elapsed(), 1000) << c.label;
        EXPECT_LT(test::peakMemoryMB() - before, 16) << c.label;
    }
    QDir().rmdir(path);
    // At exactly maxFileBytes the file is read, so the other broker's snapshot answers instead of
    // the copy.
    writeFile(path, padded(SnapshotStore::maxFileBytes));
    EXPECT_EQ(SnapshotStore::load(BrokerKind::publicBroker, group),
              decodeSnapshot(other.toStdString()));
}

TEST_F(SnapshotStoreTest, SavingReplacesPlantedLinksNeverTheirTargets) {
    const SharedFolder group = both();
    QDir().mkpath(container());
    const QString victim = dir.path() + QStringLiteral("/victim.txt");
    // The victim holds settings-like contents at mode 0644, to catch any write or chmod through a
    // link.
    writeFile(victim, "[General]\nkeep=me\n");
    ASSERT_TRUE(QFile::setPermissions(
        victim, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const QFileInfo before(victim);
    for (const QString& planted :
         {*SnapshotStore::filePath(BrokerKind::publicBroker, group), *group.sharedSettingsPath}) {
        // Both the snapshot file and the shared settings become links to the victim.
        ASSERT_TRUE(QFile::link(victim, planted));
    }
    const PortfolioSnapshot s = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(s, group);
    QFile target(victim);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "[General]\nkeep=me\n");
    EXPECT_EQ(QFileInfo(victim).permissions(), before.permissions());
    for (const QString& planted :
         {*SnapshotStore::filePath(BrokerKind::publicBroker, group), *group.sharedSettingsPath}) {
        const QFileInfo info(planted);
        // Each link must now be a private regular file.
        EXPECT_FALSE(info.isSymLink()) << planted.toStdString();
        EXPECT_EQ(info.permissions(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    EXPECT_EQ(SnapshotStore::load(BrokerKind::publicBroker, group), s);
}

TEST_F(SnapshotStoreTest, NeitherFolderNorSharedSettingsIsNoSharedFolder) {
    // Default-built, with neither a folder nor a settings path.
    const SharedFolder none{};
    EXPECT_FALSE(SnapshotStore::isAvailable(none));
    try {
        SnapshotStore::save(test::fullSnapshot(), none);
        FAIL() << "save without any place succeeded";
    } catch (const SnapshotStoreError& e) {
        EXPECT_EQ(e.code(), SnapshotStoreError::Code::noSharedFolder);
        // It names the folder to check, not a tool of another platform.
        EXPECT_EQ(e.description(),
                  QStringLiteral("The shared folder is unavailable, so widgets cannot read "
                                 "holdings. Check that %1 can be created.")
                      .arg(sharedFolderLocation()));
    }
}

TEST_F(SnapshotStoreTest, SavingOneBrokerLeavesTheOtherAlone) {
    const SharedFolder group = both();
    const PortfolioSnapshot pub = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(pub, group);
    const QString publicFile = *SnapshotStore::filePath(BrokerKind::publicBroker, group);
    // Keeps the first broker's bytes, to compare once the second broker has saved.
    const QByteArray before = [&] {
        QFile f(publicFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    SnapshotStore::save(test::fullSnapshot(BrokerKind::fidelity), group);
    QFile f(publicFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(SnapshotStore::load(BrokerKind::publicBroker, group), pub);
}

TEST_F(SnapshotStoreTest, UnencodableSnapshotWritesNothing) {
    const SharedFolder group = both();
    PortfolioSnapshot bad = test::fullSnapshot();
    // JSON has no infinity, and the test expects encoding to throw EncodingError.
    bad.totalValue = std::numeric_limits<double>::infinity();
    EXPECT_THROW(SnapshotStore::save(bad, group), EncodingError);
    // A load still finds nothing, so the failed save wrote no file.
    EXPECT_FALSE(SnapshotStore::load(BrokerKind::fidelity, group).has_value());
}

TEST_F(SnapshotStoreTest, NeverWritesWhatTheReadersWouldRefuse) {
    // Texts at their bounds, each character written as a six-byte escape:
    // far over the file limit before the store halves the positions.
    PortfolioSnapshot big = test::fullSnapshot(BrokerKind::publicBroker);
    const Position model = big.positions.front();
    big.positions.clear();
    // Each 256-character field encodes to 1536 bytes.
    const QString escaped(256, QChar(1));
    // 4000 positions, each with four escaped fields of roughly 5 KB in all, give about 20 MB.
    for (int i = 0; i < 4000; ++i) {
        Position p = model;
        p.symbol = QString(64, QChar(1)) + QString::number(i);
        // emplace sets accountId and returns a reference to it, so name gets the same text.
        p.name = p.accountId.emplace(escaped);
        p.accountName = escaped;
        // Market values run from 1 to 4000, so which positions were kept can be checked by value.
        p.marketValue = i + 1;
        big.positions.append(p);
    }
    ASSERT_GT(encodeSnapshot(big).size(), SnapshotStore::maxFileBytes);
    const SharedFolder group = both();
    SnapshotStore::save(big, group);
    // The saved file is expected to fit within maxFileBytes after trimming.
    EXPECT_LE(QFileInfo(*SnapshotStore::filePath(BrokerKind::publicBroker, group)).size(),
              SnapshotStore::maxFileBytes);
    // Without the file, the shared settings carry the whole of it.
    const SharedFolder suiteOnly{std::nullopt, suite()};
    SnapshotStore::save(big, suiteOnly);
    // With only the shared settings, the whole file must stay within that file's own bound.
    EXPECT_LE(QFileInfo(suite()).size(), SharedFolder::maxSettingsBytes);
    for (const auto& loaded :
         {SnapshotStore::load(BrokerKind::publicBroker, group),
          SnapshotStore::loadSharedCopy(BrokerKind::publicBroker, suiteOnly)}) {
        ASSERT_TRUE(loaded.has_value());
        // At least a quarter of the 4000 positions must remain.
        EXPECT_GE(loaded->positions.size(), 1000);
        // The most valuable positions are the ones kept.
        EXPECT_EQ(loaded->positions.front().marketValue, 4000);
    }
}

// Reading the small settings beside a copy parses the whole settings file: a
// large snapshot lives in its file alone, and the older copy goes with it.
TEST_F(SnapshotStoreTest, ALargeSnapshotLeavesNoCopyBesideItsFile) {
    const SharedFolder group = both();
    const PortfolioSnapshot small = test::fullSnapshot(BrokerKind::fidelity);
    SnapshotStore::save(small, group);
    // A small snapshot keeps a copy in the shared settings.
    EXPECT_EQ(SnapshotStore::loadSharedCopy(BrokerKind::fidelity, group), small);

    PortfolioSnapshot large = small;
    // 3000 extra positions with 250-character names push the encoding past maxSharedCopyBytes but
    // keep it under maxFileBytes, as the assertions check.
    for (int i = 0; i < 3000; ++i) {
        Position p = small.positions.front();
        p.symbol = QStringLiteral("S%1").arg(i);
        p.name = QString(250, u'n');
        large.positions.append(p);
    }
    const qsizetype largeBytes = encodeSnapshot(large).size();
    ASSERT_GT(largeBytes, SnapshotStore::maxSharedCopyBytes);
    ASSERT_LT(largeBytes, SnapshotStore::maxFileBytes);
    SnapshotStore::save(large, group);
    EXPECT_EQ(SnapshotStore::load(BrokerKind::fidelity, group), large);
    // The copy is gone, rather than left holding the older small snapshot.
    EXPECT_FALSE(SnapshotStore::loadSharedCopy(BrokerKind::fidelity, group).has_value())
        << "an older copy outlived its file";
    // The shared settings stay small once the copy is dropped.
    EXPECT_LT(QFileInfo(*group.sharedSettingsPath).size(), SnapshotStore::maxSharedCopyBytes);

    // Small again: the copy is back.
    SnapshotStore::save(small, group);
    EXPECT_EQ(SnapshotStore::loadSharedCopy(BrokerKind::fidelity, group), small);
}

TEST_F(SnapshotStoreTest, CurrentGroupFollowsTheEnvironment) {
    test::ScopedEnv env("HOLDARA_GROUP_DIR", container().toUtf8());
    // current() takes the folder from HOLDARA_GROUP_DIR and is expected to create it.
    const SharedFolder group = SharedFolder::current();
    ASSERT_TRUE(group.folderPath.has_value());
    EXPECT_EQ(*group.folderPath, container());
    EXPECT_TRUE(QFileInfo(container()).isDir());

    // A folder that cannot be created leaves no group at all.
    writeFile(dir.path() + QStringLiteral("/plain-file"), "x");
    test::ScopedEnv blocked("HOLDARA_GROUP_DIR",
                            (dir.path() + QStringLiteral("/plain-file/group")).toUtf8());
    EXPECT_FALSE(SharedFolder::current().folderPath.has_value());
    // Without a group argument these use the current group, which now has no folder: it is
    // unavailable and save throws.
    EXPECT_FALSE(SnapshotStore::isAvailable());
    EXPECT_THROW(SnapshotStore::save(test::fullSnapshot()), SnapshotStoreError);
}

}  // namespace
}  // namespace holdara
