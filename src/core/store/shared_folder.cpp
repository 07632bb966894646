#include "store/shared_folder.h"
#include "store/shared_folder_location.h"

#include <sys/statvfs.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "store/atomic_file.h"
#include "store/ini_format.h"
#include "store/settings_file.h"
#include "store/snapshot_store.h"
#include "store/store_log.h"

namespace holdara {

QString sharedFolderLocation() {
    const QString dir = qEnvironmentVariable("HOLDARA_GROUP_DIR");
    if (!dir.isEmpty()) return dir;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return {};
    return data + u'/' + QLatin1String(SharedFolder::identifier);
}

const qint64 SharedFolder::maxSettingsBytes =
    SettingsFile::maxBytes + qint64(allBrokerKinds.size()) * 2 * SnapshotStore::maxFileBytes;

SharedFolder SharedFolder::current() {
    const QString dir = sharedFolderLocation();
    if (dir.isEmpty()) return {};
    try {
        makePrivateDirectory(dir);
    } catch (const Error& e) {
        qCDebug(lcStore).noquote() << "The shared folder cannot be made:" << e.logText();
        return {};
    }
    // A folder made looser by hand (or by an older program) holds the
    // snapshots too: it is narrowed again when it is ours.
    tightenPrivateDirectory(dir);
    const QString folder = QDir(dir).absolutePath();
    return {folder, folder + QStringLiteral("/shared-defaults.ini")};
}

std::unique_ptr<QSettings> SharedFolder::openSharedSettings() const {
    if (!sharedSettingsPath) return nullptr;
    auto settings = SettingsFile::open(*sharedSettingsPath, maxSettingsBytes);
    // A change of this process that could not be written is tried again when
    // the file is opened; failing again, it leaves the file readable all the same.
    const QFileInfo file(*sharedSettingsPath);
    const bool unreadable =
        settings->status() == QSettings::FormatError ||
        (settings->status() != QSettings::NoError && file.exists() && !file.isReadable());
    if (unreadable) {
        qCDebug(lcStore) << "The shared defaults cannot be read, status" << int(settings->status());
        return nullptr;
    }
    return settings;
}

QString appSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zelmor/Holdara.conf");
}

std::unique_ptr<QSettings> openAppSettings() {
    return SettingsFile::open(appSettingsPath());
}

std::unique_ptr<QSettings> openSharedOrAppSettings() {
    if (auto shared = SharedFolder::current().openSharedSettings()) return shared;
    return openAppSettings();
}

namespace {

// Why a write left no reason of its own: QSettings could not make its lock or
// temporary file, most often for want of space.
QString reasonWithoutWriter(const QString& path) {
    struct statvfs disk {};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::statvfs(folder.constData(), &disk) == 0 && disk.f_bavail == 0) {
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    }
    return QCoreApplication::translate("SettingsFile", "the file or its folder cannot be written");
}

}  // namespace

void syncPrivately(QSettings& settings) {
    // QSettings replaces its file through a temporary file, but the file it
    // replaces is a link's target when a link stands there: it must find a
    // plain file of ours instead.
    replaceLinkWithFile(settings.fileName());
    IniFormat::clearWriteFailure();
    settings.sync();
    restrictToOwner(settings.fileName());
    if (settings.status() == QSettings::NoError) return;
    QString reason = IniFormat::lastWriteFailure();
    if (reason.isEmpty()) reason = reasonWithoutWriter(settings.fileName());
    qCWarning(lcStore).noquote() << "Writing" << settings.fileName() << "failed:" << reason;
    throw Error(QCoreApplication::translate("SettingsFile", "Could not save the settings in %1: %2")
                    .arg(QFileInfo(settings.fileName()).fileName(), reason));
}

}  // namespace holdara
