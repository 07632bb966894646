/*
 * Opens INI settings files only after checking, where the path resolves, that it is a plain file
 * within a byte limit. A refused file is renamed with the aside suffix so that an empty settings
 * file stands in its place and the defaults are read. When the rename fails, a QSettings without a
 * file name is returned instead. Stored array counts are also bounded here, so callers never loop
 * further than they choose.
 */
#include "store/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "store/ini_format.h"
#include "store/store_log.h"

namespace holdara {

namespace {

// Why the file at `path` may not be read, or nothing when it may.
QString refusal(const QString& path, qint64 limit) {
    const QFileInfo info(path);  // follows links: the file is judged where it resolves
    // A missing file is not refused; QSettings then simply starts with no values.
    if (!info.exists()) return {};
    if (!info.isFile()) return QStringLiteral("it is not a plain file");
    if (info.size() > limit) {
        return QStringLiteral("it holds %1 bytes, over the limit of %2")
            .arg(info.size())
            .arg(limit);
    }
    return {};
}

bool moveAside(const QString& path) {
    const QString aside = path + QLatin1String(SettingsFile::asideSuffix);
    // QFile::rename does not overwrite an existing target, so an earlier aside copy is removed
    // first; only the latest refused file is kept.
    QFile::remove(aside);
    return QFile::rename(path, aside);
}

}  // namespace

std::unique_ptr<QSettings> SettingsFile::open(const QString& path, qint64 limit) {
    const QString reason = refusal(path, limit);
    if (reason.isEmpty()) return std::make_unique<QSettings>(path, IniFormat::format());
    if (moveAside(path)) {
        qCWarning(lcStore).noquote()
            << QStringLiteral(
                   "The settings file %1 is moved aside to %2 because %3; the defaults "
                   "are used")
                   .arg(path, path + QLatin1String(asideSuffix), reason);
        return std::make_unique<QSettings>(path, IniFormat::format());
    }
    qCWarning(lcStore).noquote()
        << QStringLiteral(
               "The settings file %1 is not read because %2, and it cannot be moved "
               "aside; the defaults are used")
               .arg(path, reason);
    // Without a file name QSettings reads nothing and writes nothing.
    return std::make_unique<QSettings>(QString(), IniFormat::format());
}

int SettingsFile::beginReadArray(QSettings& settings, const QString& prefix, int most) {
    const int stored = settings.beginReadArray(prefix);
    if (stored > most) {
        qCDebug(lcStore) << "The settings array" << prefix << "says it holds" << stored
                         << "entries; at most" << most << "are read";
    }
    // clamp also turns a negative count into 0; a stored 40 with most 16 gives 16.
    return std::clamp(stored, 0, most);
}

}  // namespace holdara
