#pragma once

#include <QString>
#include <QUrl>
#include <chrono>

#include <qcoro/qcorotask.h>

#include "base/app_id.h"
#include "net/network.h"
#include "update/app_software_version.h"

namespace holdara {

// What one download may take: far above a real build of the application
// (tens of megabytes in a few thousand files), far below what would fill
// the disk or the memory.
struct DownloadLimits {
    qint64 archiveBytes = Network::Cap::archive;
    qint64 unpackedBytes = qint64(512) << 20;
    int entries = 20000;
};

// Downloads the latest archive into a private temporary folder, unpacks it
// and reads the version of the application inside. Nothing downloaded is
// ever run or opened: the archive is only read.
struct AppUpdateDownload {
    struct Unpacked {
        QString directory;  // "Holdara-update-<UUID>" in the temporary directory
        QString app;        // directory + "/extract/Holdara.app"
    };

    static constexpr const char* bundleIdentifier = appId;

    using Limits = DownloadLimits;

    // Throws NetworkError (also for an archive over its limit),
    // URLError::badServerResponse (before anything is created), FileError,
    // AppUpdateError::invalidArchive. The caller removes `directory` when done.
    static QCoro::Task<Unpacked> zip(QUrl from,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(60),
                                     Limits limits = {});

    // Reads "Contents/Info.plist" (XML or binary). Throws FileError,
    // PropertyListError, AppUpdateError::invalidArchive.
    static AppSoftwareVersion version(const QString& app, const QUrl& zipURL);

    // Unpacks a zip archive into `destination`, refusing absolute paths, "..",
    // links that lead outside it on disk, and archives past the limits
    // (counted as they unpack). Throws AppUpdateError::invalidArchive (named
    // after `host`) for anything it cannot unpack safely.
    static void extract(const QString& archive, const QString& destination, const QString& host,
                        const Limits& limits = {});

    // Removes a download's folder; one that cannot be removed is left to the
    // temporary directory's own cleaning.
    static void removeFolder(const QString& directory);
};

}  // namespace holdara
