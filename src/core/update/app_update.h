#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

#include "update/app_software_version.h"
#include "update/app_update_download.h"
#include "update/app_update_status.h"

namespace holdara {

// Checks the maker's download site for a newer build: the manifest first; when
// it cannot be read, a HEAD probe of the latest archive, which is downloaded
// and inspected only when it changed since it was last inspected.
struct AppUpdate {
    // The download site and the timeout of each kind of request.
    struct Site {
        QUrl base;
        std::chrono::milliseconds manifestTimeout{std::chrono::seconds(8)};
        std::chrono::milliseconds headTimeout{std::chrono::seconds(12)};
        std::chrono::milliseconds downloadTimeout{std::chrono::seconds(60)};
        AppUpdateDownload::Limits downloadLimits;

        static Site shared();
    };

    // The latest archive's validators.
    struct ZipHead {
        std::optional<QString> etag;
        std::optional<QString> lastModified;
    };

    // available or upToDate. Throws NetworkError, URLError, DecodingError,
    // FileError, PropertyListError, AppUpdateError. A failed check changes no
    // "update.*" setting.
    static QCoro::Task<AppUpdateStatus> check();
    static QCoro::Task<AppUpdateStatus> check(Site site);

    // The running program's label, "1.4.2 (57)".
    static QString currentVersionLabel();

    // The settings keys of the update cache, in the standard settings.
    static constexpr const char* lastCheckedAtKey = "update.lastCheckedAt";
    static constexpr const char* lastRemoteVersionKey = "update.lastRemoteVersion";
    static constexpr const char* lastRemoteBuildKey = "update.lastRemoteBuild";
    static constexpr const char* lastETagKey = "update.lastETag";
    static constexpr const char* lastModifiedKey = "update.lastModified";

    // The version the settings remember for an archive with these validators.
    static std::optional<AppSoftwareVersion> cachedVersion(const ZipHead& head,
                                                           const QUrl& latestZipURL);

private:
    static QCoro::Task<AppSoftwareVersion> fetchManifest(Site site);
    static QCoro::Task<ZipHead> headZip(Site site);
    static QCoro::Task<AppSoftwareVersion> fetchRemoteVersion(Site site);
};

}  // namespace holdara
