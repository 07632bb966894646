#include "store/snapshot_store.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/snapshot_json.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

class SnapshotStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString container() const { return dir.path() + QStringLiteral("/group"); }
    QString suite() const { return dir.path() + QStringLiteral("/suite.ini"); }
    AppGroup both() const { return {container(), container() + QStringLiteral("/shared.ini")}; }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(SnapshotStoreTest, SaveThenLoadReturnsTheSnapshot) {
    const AppGroup group = both();
    const PortfolioSnapshot s = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(s, group);
    EXPECT_EQ(SnapshotStore::load(BrokerKind::publicBroker, group), s);
    EXPECT_FALSE(SnapshotStore::load(BrokerKind::fidelity, group).has_value());
    EXPECT_EQ(*SnapshotStore::fileURL(BrokerKind::publicBroker, group),
              container() + QStringLiteral("/positions-public.json"));
}

TEST_F(SnapshotStoreTest, FilesAndFolderArePrivate) {
    const AppGroup group = both();
    SnapshotStore::save(test::fullSnapshot(), group);
    EXPECT_EQ(QFileInfo(container()).permissions() & 0x0077, 0) << "group or others can read";
    const QFile::Permissions perms =
        QFileInfo(*SnapshotStore::fileURL(BrokerKind::fidelity, group)).permissions();
    EXPECT_EQ(perms, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QDir(container()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "temporary files left behind";
}

TEST_F(SnapshotStoreTest, WithoutContainerTheSharedSuiteCarriesTheSnapshot) {
    const AppGroup group{std::nullopt, suite()};
    const PortfolioSnapshot s = test::fullSnapshot();
    SnapshotStore::save(s, group);
    EXPECT_EQ(SnapshotStore::load(BrokerKind::fidelity, group), s);
    EXPECT_TRUE(SnapshotStore::isAvailable(group));
}

TEST_F(SnapshotStoreTest, CorruptFileFallsBackToTheDefaultsCopy) {
    const AppGroup group = both();
    const PortfolioSnapshot s = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(s, group);
    writeFile(*SnapshotStore::fileURL(BrokerKind::publicBroker, group), "{ not json");
    EXPECT_EQ(SnapshotStore::load(BrokerKind::publicBroker, group), s);
}

TEST_F(SnapshotStoreTest, CorruptFileWithoutCopyReadsAsAbsent) {
    const AppGroup group{container(), std::nullopt};
    QDir().mkpath(container());
    writeFile(*SnapshotStore::fileURL(BrokerKind::fidelity, group), "\x00\xff garbage");
    EXPECT_FALSE(SnapshotStore::load(BrokerKind::fidelity, group).has_value());
}

TEST_F(SnapshotStoreTest, NeitherContainerNorSuiteIsNoAppGroup) {
    const AppGroup none{};
    EXPECT_FALSE(SnapshotStore::isAvailable(none));
    try {
        SnapshotStore::save(test::fullSnapshot(), none);
        FAIL() << "save without any place succeeded";
    } catch (const SnapshotStoreError& e) {
        EXPECT_EQ(e.code(), SnapshotStoreError::Code::noAppGroup);
        EXPECT_TRUE(
            e.description().startsWith(QStringLiteral("App Group container is unavailable.")));
    }
}

TEST_F(SnapshotStoreTest, SavingOneBrokerLeavesTheOtherAlone) {
    const AppGroup group = both();
    const PortfolioSnapshot pub = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(pub, group);
    const QString publicFile = *SnapshotStore::fileURL(BrokerKind::publicBroker, group);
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
    const AppGroup group = both();
    PortfolioSnapshot bad = test::fullSnapshot();
    bad.totalValue = std::numeric_limits<double>::infinity();
    EXPECT_THROW(SnapshotStore::save(bad, group), EncodingError);
    EXPECT_FALSE(SnapshotStore::load(BrokerKind::fidelity, group).has_value());
}

TEST_F(SnapshotStoreTest, CurrentGroupFollowsTheEnvironment) {
    test::ScopedEnv env("HOLDARA_GROUP_DIR", container().toUtf8());
    const AppGroup group = AppGroup::current();
    ASSERT_TRUE(group.containerPath.has_value());
    EXPECT_EQ(*group.containerPath, container());
    EXPECT_TRUE(QFileInfo(container()).isDir());

    // A folder that cannot be created leaves no group at all.
    writeFile(dir.path() + QStringLiteral("/plain-file"), "x");
    test::ScopedEnv blocked("HOLDARA_GROUP_DIR",
                            (dir.path() + QStringLiteral("/plain-file/group")).toUtf8());
    EXPECT_FALSE(AppGroup::current().containerPath.has_value());
    EXPECT_FALSE(SnapshotStore::isAvailable());
    EXPECT_THROW(SnapshotStore::save(test::fullSnapshot()), SnapshotStoreError);
}

}  // namespace
}  // namespace holdara
