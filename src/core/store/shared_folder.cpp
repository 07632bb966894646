#include "store/shared_folder.h"
#include "store/shared_folder_location.h"

#include <QDir>
#include <QStandardPaths>

#include "base/error.h"
#include "store/atomic_file.h"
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
    if (settings->status() != QSettings::NoError) {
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

void syncPrivately(QSettings& settings) {
    // QSettings replaces its file through a temporary file, but the file it
    // replaces is a link's target when a link stands there: it must find a
    // plain file of ours instead.
    replaceLinkWithFile(settings.fileName());
    settings.sync();
    // Its callers go on either way: what is not written is only lost for the next start.
    if (settings.status() != QSettings::NoError) {
        qCDebug(lcStore) << "Writing" << settings.fileName() << "failed, status"
                         << int(settings.status());
    }
    restrictToOwner(settings.fileName());
}

}  // namespace holdara
