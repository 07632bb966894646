#include "store/app_group.h"
#include "store/app_group_location.h"

#include <QDir>
#include <QStandardPaths>

#include "base/error.h"
#include "store/atomic_file.h"
#include "store/store_log.h"

namespace holdara {

QString appGroupLocation() {
    const QString dir = qEnvironmentVariable("HOLDARA_GROUP_DIR");
    if (!dir.isEmpty()) return dir;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return {};
    return data + u'/' + QLatin1String(AppGroup::identifier);
}

AppGroup AppGroup::current() {
    const QString dir = appGroupLocation();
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
    const QString container = QDir(dir).absolutePath();
    return {container, container + QStringLiteral("/shared-defaults.ini")};
}

std::unique_ptr<QSettings> AppGroup::openSuite() const {
    if (!suitePath) return nullptr;
    auto settings = std::make_unique<QSettings>(*suitePath, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError) {
        qCDebug(lcStore) << "The shared defaults cannot be read, status" << int(settings->status());
        return nullptr;
    }
    return settings;
}

std::unique_ptr<QSettings> openStandardSettings() {
    return std::make_unique<QSettings>(QStringLiteral("zelmor"), QStringLiteral("Holdara"));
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
