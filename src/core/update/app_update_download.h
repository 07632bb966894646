#pragma once

#include <QString>
#include <QUrl>
#include <chrono>

#include <qcoro/qcorotask.h>

#include "update/app_software_version.h"

namespace holdara {

// Downloads the latest archive into a private temporary folder, unpacks it
// and reads the version of the application inside. Nothing downloaded is
// ever run or opened: the archive is only read.
struct AppUpdateDownload {
    struct Unpacked {
        QString directory;  // "Holdara-update-<UUID>" in the temporary directory
        QString app;        // directory + "/extract/Holdara.app"
    };

    static constexpr const char* bundleIdentifier = "com.zelmor.Holdara";

    // Throws NetworkError, URLError::badServerResponse (before anything is
    // created), FileError, AppUpdateError::invalidArchive. The caller removes
    // `directory` when done.
    static QCoro::Task<Unpacked> zip(QUrl from,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // Reads "Contents/Info.plist" (XML or binary). Throws FileError,
    // PropertyListError, AppUpdateError::invalidArchive.
    static AppSoftwareVersion version(const QString& app, const QUrl& zipURL);

    // Unpacks a zip archive into `destination`, refusing absolute paths, ".."
    // and links that lead outside it. Throws AppUpdateError::invalidArchive
    // (named after `host`) for anything it cannot unpack safely.
    static void extract(const QString& archive, const QString& destination, const QString& host);
};

}  // namespace holdara
