#include "store/shared_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/temp_env.h"

namespace holdara {
namespace {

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
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    {
        test::ScopedEnv env("HOLDARA_GROUP_DIR", loose.toUtf8());
        EXPECT_TRUE(SharedFolder::current().folderPath.has_value());
        EXPECT_EQ(modeOf(loose) & 07777, 0700u);
    }
    {
        test::ScopedEnv env("HOLDARA_GROUP_DIR", linked.toUtf8());
        SharedFolder::current();
        EXPECT_EQ(modeOf(elsewhere) & 07777, 0755u);
    }
    // A shared folder such as /tmp is left as it is, even when it is ours.
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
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
        QFile::remove(dir.filePath("missing.ini"));
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(victim);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
        if (!c.linkTo) {
            ASSERT_TRUE(QFile::link(target, settingsPath));
        } else if (*c.linkTo) {
            ASSERT_TRUE(QFile::link(QString::fromLatin1(c.linkTo), settingsPath));
        }
        {
            QSettings settings(settingsPath, QSettings::IniFormat);
            settings.setValue("refreshIntervalSeconds", 900.0);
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
        EXPECT_FALSE(reread.contains("keep")) << c.label;
    }
}

}  // namespace
}  // namespace holdara
