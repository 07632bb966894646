/*
 * Tests the XDG autostart login item and the LaunchAtLogin policy that drives it, inside temporary
 * folders: app settings under a temporary config home, the entry under configDir's autostart
 * folder, and a real executable script in programDir. The policy keeps the user's wish in app
 * settings and writes or removes the entry through the item. The item's status() reads the entry
 * back and counts it as enabled only when it is visible and its Exec names an existing program.
 * Each test prepares an entry file or a stored wish, calls enableOnFirstLaunchIfNeeded or
 * setEnabled, and then checks the file, status() and the stored wish.
 */
#include "app/launch_at_login.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "core/app/app_fakes.h"
#include "store/settings_catalogue.h"
#include "store/shared_folder.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

using Status = LoginItemService::Status;

// Parses the file as INI through QSettings so tests compare the [Desktop Entry] values rather than
// raw text; a missing file has no keys, so value() then returns empty strings.
QHash<QString, QString> entryValues(const QString& path) {
    QSettings entry(path, QSettings::IniFormat);
    QHash<QString, QString> values;
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    for (const QString& key : entry.childKeys()) values.insert(key, entry.value(key).toString());
    return values;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are created first because no autostart folder exists when a test starts; the
    // ASSERT_TRUE below only leaves this helper, not the calling test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An executable file at `path`, which an entry may start.
QString makeProgram(const QString& path) {
    writeFile(path, "#!/bin/sh\n");
    // Setting the owner-execute bit is what makes status() accept the path as a program that is
    // there.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Fields are initialised in declaration order, so the temporary folders exist before entryPath and
// program use their paths, and item is built last from both; reordering the fields would read the
// paths of folders not yet made.
class LaunchAtLoginTest : public ::testing::Test {
protected:
    // Returns nullopt when no wish was ever stored, which is how a first launch differs from a
    // stored false.
    std::optional<bool> storedWish() {
        const QVariant value = openAppSettings()->value(QLatin1String(Settings::launchAtLogin.key));
        if (!value.isValid()) return std::nullopt;
        return value.toBool();
    }
    void storeWish(bool wish) {
        openAppSettings()->setValue(QLatin1String(Settings::launchAtLogin.key), wish);
    }
    // Makes the autostart folder impossible to create: a file takes its place.
    void blockFolder() { writeFile(configDir.path() + "/autostart", "not a folder"); }
    // Removing the blocking file lets the autostart folder be created again.
    void unblockFolder() { QFile::remove(configDir.path() + "/autostart"); }

    test::TempConfigHome settingsDir;
    QTemporaryDir configDir;
    QTemporaryDir programDir;
    QString entryPath = configDir.path() + "/autostart/com.zelmor.Holdara.desktop";
    QString program = makeProgram(programDir.path() + "/bin/holdara");
    XdgAutostartItem item{entryPath, program};
};

// With no stored wish, the first call both stores true and writes an entry whose Exec is the
// program path followed by --autostart.
TEST_F(LaunchAtLoginTest, FirstLaunchRegistersAValidEntry) {
    LaunchAtLogin::enableOnFirstLaunchIfNeeded(item);
    EXPECT_EQ(storedWish(), true);
    EXPECT_EQ(item.status(), Status::enabled);
    const auto values = entryValues(entryPath);
    EXPECT_EQ(values.value("Type"), "Application");
    EXPECT_EQ(values.value("Name"), "Holdara");
    EXPECT_EQ(values.value("Exec"), program + " --autostart");
    EXPECT_NE(values.value("Hidden"), "true");
}

// When the folder is blocked the call throws Error but still stores false, so the second call sees
// a stored wish and writes nothing even though the folder is free again.
TEST_F(LaunchAtLoginTest, ARefusedFirstRegistrationIsStoredFalseAndNotRetried) {
    blockFolder();
    EXPECT_THROW(LaunchAtLogin::enableOnFirstLaunchIfNeeded(item), Error);
    EXPECT_EQ(storedWish(), false);
    EXPECT_NE(item.status(), Status::enabled);

    unblockFolder();
    LaunchAtLogin::enableOnFirstLaunchIfNeeded(item);
    EXPECT_FALSE(QFile::exists(entryPath));
    EXPECT_EQ(storedWish(), false);
}

// A stored false suppresses first-launch registration, while a stored true rewrites an entry that
// has gone.
TEST_F(LaunchAtLoginTest, AStoredWishIsKept) {
    storeWish(false);
    LaunchAtLogin::enableOnFirstLaunchIfNeeded(item);
    EXPECT_FALSE(QFile::exists(entryPath));

    // The user wanted it, but the entry was removed: it comes back.
    storeWish(true);
    LaunchAtLogin::enableOnFirstLaunchIfNeeded(item);
    EXPECT_EQ(item.status(), Status::enabled);
    EXPECT_EQ(storedWish(), true);
}

// Each case overwrites the same entry file and checks only status(). A hidden entry, a bare
// Exec=holdara, an empty file, a path that does not exist and a folder are all notRegistered; the
// last three cases use paths that need quoting or escaping, so status() must undo them to find the
// program.
TEST_F(LaunchAtLoginTest, OnlyOurVisibleEntryOfAProgramThatIsThereCountsAsEnabled) {
    struct Case {
        QByteArray text;
        Status status;
    };
    const QString folder = programDir.path();
    const Case cases[] = {
        {XdgAutostartItem::entryText(program), Status::enabled},
        {XdgAutostartItem::entryText(program) + "Hidden=true\n", Status::notRegistered},
        {"[Desktop Entry]\nType=Application\nExec=holdara\n", Status::notRegistered},
        {"", Status::notRegistered},
        // Written by an installation that is gone, or not a program.
        {XdgAutostartItem::entryText(folder + "/gone/holdara"), Status::notRegistered},
        {XdgAutostartItem::entryText(folder + "/bin"), Status::notRegistered},
        // Read back through the quoting and escapes of the Exec value.
        {XdgAutostartItem::entryText(makeProgram(folder + "/my apps/holdara")), Status::enabled},
        {XdgAutostartItem::entryText(makeProgram(folder + "/100%/holdara")), Status::enabled},
        {XdgAutostartItem::entryText(makeProgram(folder + "/a$b\\c\"d/holdara")), Status::enabled},
    };
    for (const Case& c : cases) {
        writeFile(entryPath, c.text);
        EXPECT_EQ(item.status(), c.status) << c.text.toStdString();
    }
}

TEST_F(LaunchAtLoginTest, AnEntryOfAProgramNoLongerThereIsRewrittenWhileWanted) {
    // The program named here does not exist, so this entry is not enabled.
    const QByteArray stale = XdgAutostartItem::entryText("/nonexistent/holdara");
    writeFile(entryPath, stale);
    storeWish(false);
    LaunchAtLogin::enableOnFirstLaunchIfNeeded(item);
    {
        // Turned off by the user: left as it is.
        QFile entry(entryPath);
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        EXPECT_EQ(entry.readAll(), stale);
    }

    storeWish(true);
    LaunchAtLogin::enableOnFirstLaunchIfNeeded(item);
    EXPECT_EQ(entryValues(entryPath).value("Exec"), program + " --autostart");
    EXPECT_EQ(item.status(), Status::enabled);
    EXPECT_EQ(storedWish(), true);
}

// Entries of earlier versions start the program without --autostart: while
// the user wants the login item, the next start writes the entry anew; an
// entry as this version writes it is left as it is.
TEST_F(LaunchAtLoginTest, AnEarlierVersionsEntryIsBroughtUpToDateWhileWanted) {
    // Removing " --autostart" from the current text gives the earlier form, which status() still
    // counts as enabled.
    const QByteArray earlier =
        XdgAutostartItem::entryText(program).replace(" --autostart", QByteArray());
    // A file written anew (atomically, by a rename) has another inode.
    const auto inode = [this] {
        struct stat info {};
        // A failed stat gives 0, so a missing file reads as inode 0.
        return ::stat(QFile::encodeName(entryPath).constData(), &info) == 0 ? info.st_ino : 0;
    };
    // With wish false the earlier Exec is kept; with wish true it is rewritten. The loop ends on
    // true, so the entry is current afterwards.
    for (const bool wish : {false, true}) {
        SCOPED_TRACE(wish);
        writeFile(entryPath, earlier);
        ASSERT_EQ(item.status(), Status::enabled);
        storeWish(wish);
        LaunchAtLogin::enableOnFirstLaunchIfNeeded(item);
        EXPECT_EQ(entryValues(entryPath).value("Exec"), wish ? program + " --autostart" : program);
    }

    // A further call with the entry already current must not replace it; an unchanged inode shows
    // that no rename took place.
    const auto written = inode();
    LaunchAtLogin::enableOnFirstLaunchIfNeeded(item);
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(item.status(), Status::enabled);
}

// setEnabled(false) stores false whether or not an entry exists, and it unregisters only an item
// that reports enabled.
TEST_F(LaunchAtLoginTest, TurningOffLeavesAnEntryThatIsNotEnabled) {
    // Hidden by the user in the session settings: not ours to remove.
    writeFile(entryPath, XdgAutostartItem::entryText(program) + "Hidden=true\n");
    LaunchAtLogin::setEnabled(false, item);
    EXPECT_TRUE(QFile::exists(entryPath));
    EXPECT_EQ(storedWish(), false);

    test::FakeLoginItem absent;
    absent.current = Status::notRegistered;
    LaunchAtLogin::setEnabled(false, absent);
    EXPECT_EQ(absent.unregisterCalls, 0);
    EXPECT_EQ(storedWish(), false);
}

TEST_F(LaunchAtLoginTest, TurningOffRemovesOurEntry) {
    // The entry is written through setEnabled here, not through first-launch registration.
    LaunchAtLogin::setEnabled(true, item);
    ASSERT_EQ(item.status(), Status::enabled);
    LaunchAtLogin::setEnabled(false, item);
    EXPECT_FALSE(QFile::exists(entryPath));
    EXPECT_EQ(storedWish(), false);
}

// A plain path stays bare; a space forces double quotes; a percent is doubled; a dollar inside
// quotes gets a backslash that is escaped again in the file, so the line holds two backslashes
// before $. Each case must match one whole line of the entry text.
TEST_F(LaunchAtLoginTest, ExecQuotesPathsThatNeedIt) {
    struct Case {
        QString program;
        QString execLine;
    };
    const Case cases[] = {
        {"/usr/bin/holdara", "Exec=/usr/bin/holdara --autostart"},
        {"/opt/my apps/holdara", "Exec=\"/opt/my apps/holdara\" --autostart"},
        {"/opt/100%/holdara", "Exec=/opt/100%%/holdara --autostart"},
        {"/opt/a$b/holdara", "Exec=\"/opt/a\\\\$b/holdara\" --autostart"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(XdgAutostartItem::entryText(c.program));
        EXPECT_TRUE(text.split('\n').contains(c.execLine)) << text.toStdString();
    }
}

TEST_F(LaunchAtLoginTest, TheDefaultEntryFollowsXdgConfigHome) {
    // With XDG_CONFIG_HOME pointed at configDir, the default path must equal the fixture's
    // entryPath.
    test::ScopedEnv config("XDG_CONFIG_HOME", configDir.path().toUtf8());
    EXPECT_EQ(XdgAutostartItem::defaultEntryPath(), entryPath);
}

}  // namespace
}  // namespace holdara
