/*
 * Tests SettingsFile, which opens QSettings files within a size bound and moves over-size files
 * and FIFOs aside under a name ending in asideSuffix. writeSettings builds a settings file of a
 * chosen size, keepWarning captures Qt warnings, and the fixture provides temporary config and
 * group folders. Later tests apply the same bound to the application, widget host and
 * shared-defaults files. The last test checks that array sizes read from a file are clamped.
 */
#include "store/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "store/refresh_settings.h"
#include "store/shared_folder.h"
#include "store/widget_placements.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

// A settings file with one real entry, padded with comments to `bytes`.
void writeSettings(const QString& path, qint64 bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray entry = "[General]\npanelFontScale=1.2\nkey=stored\n";
    file.write(entry);
    // 1023 semicolons and a newline make each padding line one 1024-byte INI comment.
    const QByteArray padding = QByteArray(1023, ';') + '\n';
    // The loop stops at the first whole line at or past bytes, so the file can exceed bytes by up
    // to 1023.
    for (qint64 written = entry.size(); written < bytes; written += padding.size()) {
        file.write(padding);
    }
}

// Global so the plain-function handler can reach it; it is cleared before use.
QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings.append(message);
}

class SettingsFileTest : public ::testing::Test {
protected:
    QString path() const { return config_.path() + QStringLiteral("/zelmor/Test.conf"); }
    QString aside() const { return path() + QLatin1String(SettingsFile::asideSuffix); }

    test::TempConfigHome config_;
    test::TempGroup group_;
};

TEST_F(SettingsFileTest, AFileUpToTheLimitIsRead) {
    // Sitting 2048 under the limit leaves room for the padding's overshoot.
    writeSettings(path(), SettingsFile::maxBytes - 2048);
    EXPECT_EQ(SettingsFile::open(path())->value("key").toString(), QStringLiteral("stored"));
    EXPECT_FALSE(QFile::exists(aside()));
}

TEST_F(SettingsFileTest, AFileOverTheLimitIsMovedAsideWithItsReason) {
    writeSettings(path(), SettingsFile::maxBytes + 1024);
    const qint64 size = QFileInfo(path()).size();
    warnings.clear();
    // The earlier handler is put back after the block so later output is logged normally.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    {
        const auto settings = SettingsFile::open(path());
        EXPECT_FALSE(settings->contains("key"));
        settings->setValue("key", "new");
    }
    qInstallMessageHandler(previous);
    // The aside file has the original size, so the file was moved whole, not cut short.
    EXPECT_EQ(QFileInfo(aside()).size(), size);
    // The new value went to a fresh file at the original path.
    EXPECT_EQ(SettingsFile::open(path())->value("key").toString(), QStringLiteral("new"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("over the limit")))
        << warnings.front().toStdString();
    EXPECT_TRUE(warnings.front().contains(aside())) << warnings.front().toStdString();
}

TEST_F(SettingsFileTest, AFifoIsMovedAsideInsteadOfBlocking) {
    QDir().mkpath(QFileInfo(path()).path());
    ASSERT_EQ(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    // Opening a FIFO for reading would block with no writer, so it must be moved aside unread.
    EXPECT_FALSE(SettingsFile::open(path())->contains("key"));
    EXPECT_TRUE(QFileInfo(aside()).exists());
}

TEST_F(SettingsFileTest, AFileThatCannotBeMovedIsNeitherReadNorWritten) {
    writeSettings(path(), SettingsFile::maxBytes + 1024);
    // A folder that is not empty where the file would go: no rename replaces it.
    ASSERT_TRUE(QDir().mkpath(aside() + QStringLiteral("/taken")));
    {
        const auto settings = SettingsFile::open(path());
        EXPECT_FALSE(settings->contains("key"));
        settings->setValue("key", "new");
    }
    // The over-size file stays in place, still over the bound and unwritten, when it cannot be
    // moved.
    EXPECT_GT(QFileInfo(path()).size(), SettingsFile::maxBytes);
    EXPECT_TRUE(QFileInfo(aside()).isDir());
}

TEST_F(SettingsFileTest, EveryProgramsSettingsAreBounded) {
    const struct {
        const char* name;
        std::function<QString()> path;
        std::function<bool()> readsStored;
        qint64 limit;
    } openers[] = {
        {"application", appSettingsPath, [] { return openAppSettings()->contains("key"); },
         SettingsFile::maxBytes},
        {"widget host", WidgetPlacements::settingsPath,
         [] { return SettingsFile::open(WidgetPlacements::settingsPath())->contains("key"); },
         SettingsFile::maxBytes},
        // It holds a copy of each broker's snapshot besides the settings.
        {"shared defaults", [] { return *SharedFolder::current().sharedSettingsPath; },
         [] { return DisplaySettings::fontScale() == 1.2; }, SharedFolder::maxSettingsBytes},
    };
    for (const auto& opener : openers) {
        const QString file = opener.path();
        // Just under each opener's own limit the entry is read; just over it the file is set
        // aside.
        writeSettings(file, opener.limit - 2048);
        EXPECT_TRUE(opener.readsStored()) << opener.name;
        writeSettings(file, opener.limit + 1024);
        EXPECT_FALSE(opener.readsStored()) << opener.name;
        EXPECT_TRUE(QFile::exists(file + QLatin1String(SettingsFile::asideSuffix))) << opener.name;
    }
}

TEST_F(SettingsFileTest, ArraySizesAreBounded) {
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{"3", 3}, {"16", 16}, {"17", 16}, {"2000000000", 16}, {"-5", 0}, {"x", 0}};
    for (const auto& c : cases) {
        // Each case starts from a fresh file, so no earlier size lingers.
        QFile::remove(path());
        QDir().mkpath(QFileInfo(path()).path());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[widgets]\nsize=") + c.stored + '\n');
        file.close();
        const auto settings = SettingsFile::open(path());
        EXPECT_EQ(SettingsFile::beginReadArray(*settings, "widgets", 16), c.expected) << c.stored;
        // beginReadArray leaves an array open, which endArray closes before the settings go.
        settings->endArray();
    }
}

}  // namespace
}  // namespace holdara
