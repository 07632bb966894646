/*
 * Tests SharedFolder and writes into its shared-defaults.ini. It covers how the folder's
 * permissions are tightened, how settings are never written through a planted link, and how a
 * write on a nearly full disk either replaces the file whole or leaves it unchanged and throws an
 * Error. The group folder comes from HOLDARA_GROUP_DIR, which each block sets with ScopedEnv. The
 * full-disk tests put a temporary group on a 128 KiB disk and fill it to a chosen number of free
 * bytes before each write.
 */
#include "store/shared_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "base/error.h"
#include "store/privacy_settings.h"
#include "store/refresh_settings.h"
#include "store/snapshot_store.h"
#include "support/sample_snapshots.h"
#include "support/small_disk.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

// lstat reports a link's own mode, not its target's.
mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(SharedFolderTest, LooseFolderIsTightenedButNeverThroughALink) {
    QTemporaryDir dir;
    const QString loose = dir.filePath("loose");
    const QString elsewhere = dir.filePath("elsewhere");
    const QString linked = dir.filePath("linked");
    for (const QString& folder : {loose, elsewhere}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // Both folders start readable by group and others, at 0755.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    {
        test::ScopedEnv env("HOLDARA_GROUP_DIR", loose.toUtf8());
        EXPECT_TRUE(SharedFolder::current().folderPath.has_value());
        // Using the loose folder as the group tightens it to owner-only, 0700.
        EXPECT_EQ(modeOf(loose) & 07777, 0700u);
    }
    {
        test::ScopedEnv env("HOLDARA_GROUP_DIR", linked.toUtf8());
        SharedFolder::current();
        // Reached through the link, the target keeps its 0755.
        EXPECT_EQ(modeOf(elsewhere) & 07777, 0755u);
    }
    // A shared folder such as /tmp is left as it is, even when it is ours.
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    // 01777 is world-writable with the sticky bit, the mode of a folder shared between users.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    {
        test::ScopedEnv env("HOLDARA_GROUP_DIR", shared.toUtf8());
        SharedFolder::current();
        EXPECT_EQ(modeOf(shared) & 07777, 01777u);
    }
}

TEST(SharedFolderTest, SettingsAreNeverWrittenThroughALink) {
    QTemporaryDir dir;
    const QString target = dir.filePath("victim.ini");
    const QString settingsPath = dir.filePath("settings/shared-defaults.ini");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("settings")));
    const QByteArray victim = "[General]\nkeep=me\n";
    const struct {
        const char* label;
        const char* linkTo;  // relative to the settings folder; null: a plain file
    } cases[] = {
        {"link to a file", "../victim.ini"},
        {"absolute link", nullptr},
        {"dangling link", "../missing.ini"},
        {"plain file", ""},
    };
    for (const auto& c : cases) {
        QFile::remove(settingsPath);
        // missing.ini is removed each round so the dangling case can show nothing was made at its
        // target.
        QFile::remove(dir.filePath("missing.ini"));
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(victim);
        }
        // The victim is reset to 0644 each round, to catch a chmod that followed the link.
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
        // A null linkTo plants an absolute link to the victim. An empty one plants nothing, which
        // leaves a plain file to be written.
        if (!c.linkTo) {
            ASSERT_TRUE(QFile::link(target, settingsPath));
        } else if (*c.linkTo) {
            ASSERT_TRUE(QFile::link(QString::fromLatin1(c.linkTo), settingsPath));
        }
        {
            QSettings settings(settingsPath, QSettings::IniFormat);
            settings.setValue("refreshIntervalSeconds", 900.0);
            // The checks after this expect a private regular file at settingsPath holding the new
            // value, with the victim untouched.
            syncPrivately(settings);
            EXPECT_EQ(settings.status(), QSettings::NoError) << c.label;
        }
        EXPECT_EQ(contentOf(target), victim) << c.label;
        EXPECT_EQ(modeOf(target) & 07777, 0644u) << c.label;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.ini"))) << c.label;
        EXPECT_TRUE(S_ISREG(modeOf(settingsPath))) << c.label;
        EXPECT_EQ(modeOf(settingsPath) & 07777, 0600u) << c.label;
        QSettings reread(settingsPath, QSettings::IniFormat);
        EXPECT_EQ(reread.value("refreshIntervalSeconds").toDouble(), 900) << c.label;
        // keep comes only from the victim, so its absence shows the victim's contents were not
        // carried in.
        EXPECT_FALSE(reread.contains("keep")) << c.label;
    }
}

// A shared folder on a really full disk: whatever room is left, each write
// either replaces shared-defaults.ini whole or leaves it as it was and says why.
TEST(SharedFolderFullDiskTest, AFailedWriteKeepsTheSettingsAndSaysWhy) {
    struct Writer {
        const char* label;
        std::function<void()> write;
    };
    const Writer writers[] = {
        {"privacy", [] { PrivacySettings::setMode(PrivacyMode::all); }},
        {"font scale", [] { DisplaySettings::setFontScale(1.4); }},
        {"snapshot", [] { SnapshotStore::save(test::fullSnapshot(BrokerKind::publicBroker)); }},
    };
    // Each setting of 0 to 12 KiB free is below the 16 KiB padding, so every rewrite runs out of
    // room, each at a different point.
    for (const int freeKb : {0, 4, 8, 12}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(writer.label) + ", KB free: " + std::to_string(freeKb));
            test::TempGroup group;
            test::SmallDisk disk(group.path(), 128 * 1024);
            ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
            const QString path = group.path() + "/shared-defaults.ini";
            {
                QSettings stored(path, QSettings::IniFormat);
                stored.setValue("privacyMode", "amounts");
                stored.setValue("panelFontScale", 1.2);
                // A 4096-byte value under another broker's copy key makes the file larger.
                stored.setValue(SnapshotStore::defaultsKey(BrokerKind::fidelity),
                                QByteArray(4096, 'f'));
                // Any rewrite takes more than the room left.
                stored.setValue("padding", QString(16 * 1024, u'p'));
                stored.sync();
                ASSERT_EQ(stored.status(), QSettings::NoError);
            }
            const QByteArray before = contentOf(path);
            // If leaveFree fails, the case would test a different amount of room, so it stops and
            // prints the free bytes.
            ASSERT_TRUE(disk.leaveFree(freeKb * 1024)) << disk.freeBytes();

            try {
                writer.write();
                ADD_FAILURE() << "the write said it succeeded";
            } catch (const Error& e) {
                // The reason must end with the system's text for a full disk.
                EXPECT_TRUE(e.description().endsWith(": No space left on device"))
                    << e.description().toStdString();
                EXPECT_TRUE(e.description().startsWith("Could not "))
                    << e.description().toStdString();
            }
            // The file must be byte-for-byte as it was before the failed write.
            EXPECT_EQ(contentOf(path), before);
            // Any temporary file left by the failed write would show up here under an unexpected
            // name.
            const QStringList left = QDir(group.path()).entryList(QDir::Files | QDir::Hidden);
            for (const QString& name : left) {
                EXPECT_TRUE(name == ".disk-filler" || name == "shared-defaults.ini" ||
                            name == "positions-public.json")
                    << "left behind: " << name.toStdString();
            }
            // A snapshot file written before the settings failed is whole.
            if (left.contains("positions-public.json")) {
                // The snapshot file can be written before the settings fail; if it remains, it
                // must still load.
                EXPECT_TRUE(SnapshotStore::load(BrokerKind::publicBroker));
            }
        }
    }
}

// With room for it, the same write goes through.
TEST(SharedFolderFullDiskTest, AWriteThatFitsSucceeds) {
    test::TempGroup group;
    test::SmallDisk disk(group.path(), 128 * 1024);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    // Starting from an empty group file, 12 KiB free is enough for the privacy write.
    ASSERT_TRUE(disk.leaveFree(12 * 1024));
    PrivacySettings::setMode(PrivacyMode::all);
    const QSettings reread(group.path() + "/shared-defaults.ini", QSettings::IniFormat);
    EXPECT_EQ(reread.value("privacyMode").toString(), "all");
}

}  // namespace
}  // namespace holdara
