#include "update/app_update_download.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <plist/plist.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdlib>
#include <memory>

#include <qcoro/qcorofuture.h>

#include "net/network.h"
#include "store/atomic_file.h"
#include "store/bounded_file.h"
#include "update/app_update_error.h"
#include "update/update_log.h"

namespace holdara {

namespace {

// The parts of a relative archive path; nothing when it is absolute, empty or
// climbs with "..".
std::optional<QStringList> safeParts(const QString& path) {
    if (path.isEmpty() || path.startsWith(u'/') || path.startsWith(u'\\')) return std::nullopt;
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) return std::nullopt;
        if (part != QLatin1String(".")) parts.append(part);
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts;
}

// Whether every link that was unpacked resolves, on disk, inside the root. A
// link whose target does not exist leads nowhere and is left; everything the
// update reads goes through openBeneath anyway.
bool linksStayInside(const QString& root, const QStringList& links) {
    const FileHandle folder = openFolder(root);
    if (!folder.isValid()) return false;
    for (const QString& link : links) {
        const FileHandle resolved = openBeneath(folder.get(), link, O_PATH);
        if (!resolved.isValid() && errno != ENOENT) return false;
    }
    return true;
}

constexpr qint64 maxPropertyListBytes = 1 << 20;

struct ArchiveDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct DiskDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct PlistDeleter {
    void operator()(void* p) const { plist_free(plist_t(p)); }
};

std::optional<QString> plistText(plist_t dict, const char* key) {
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(node, &value);
    if (!value) return std::nullopt;
    QString text = QString::fromUtf8(value);
    std::free(value);
    return text;
}

}  // namespace

void AppUpdateDownload::extract(const QString& archivePath, const QString& destination,
                                const QString& host, const Limits& limits) {
    const auto invalid = [&host] { return AppUpdateError::invalidArchive(host); };
    // The real path, so that the symlink check does not trip over a linked /tmp.
    const QString root = QFileInfo(destination).canonicalFilePath();
    if (root.isEmpty()) throw invalid();

    std::unique_ptr<archive, ArchiveDeleter> in(archive_read_new());
    archive_read_support_format_zip(in.get());
    if (archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 65536) !=
        ARCHIVE_OK) {
        throw invalid();
    }
    // Entries are written under the absolute extract path, so libarchive's
    // absolute-path refusal cannot apply to the final name: safeParts refuses
    // absolute entry names before the prefix is added. Changing the working
    // directory instead would move it for every thread.
    std::unique_ptr<archive, DiskDeleter> out(archive_write_disk_new());
    archive_write_disk_set_options(
        out.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);

    archive_entry* entry = nullptr;
    QStringList links;
    int entries = 0;
    qint64 unpacked = 0;
    for (;;) {
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK || ++entries > limits.entries) throw invalid();
        // The declared size may lie; the bytes are counted again as they come.
        if (archive_entry_size_is_set(entry) &&
            archive_entry_size(entry) > limits.unpackedBytes - unpacked) {
            throw invalid();
        }

        const char* rawName = archive_entry_pathname_utf8(entry);
        const auto parts = safeParts(rawName ? QString::fromUtf8(rawName) : QString());
        if (!parts) throw invalid();
        const mode_t type = archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) throw invalid();
        if (type == AE_IFLNK) links.append(parts->join(u'/'));
        if (const char* link = archive_entry_hardlink_utf8(entry)) {
            const auto linkParts = safeParts(QString::fromUtf8(link));
            if (!linkParts) throw invalid();
            archive_entry_set_hardlink_utf8(
                entry, (root + u'/' + linkParts->join(u'/')).toUtf8().constData());
        }
        // libarchive checks the full path once more (no "..", no writing
        // through a link on disk).
        archive_entry_set_pathname_utf8(entry,
                                        (root + u'/' + parts->join(u'/')).toUtf8().constData());
        if (archive_write_header(out.get(), entry) != ARCHIVE_OK) throw invalid();

        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int read = archive_read_data_block(in.get(), &block, &size, &offset);
            if (read == ARCHIVE_EOF) break;
            if (read != ARCHIVE_OK) throw invalid();
            unpacked += qint64(size);
            if (unpacked > limits.unpackedBytes) throw invalid();
            if (archive_write_data_block(out.get(), block, size, offset) != ARCHIVE_OK) {
                throw invalid();
            }
        }
        if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) throw invalid();
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK) throw invalid();
    if (!linksStayInside(root, links)) throw invalid();
}

QCoro::Task<AppUpdateDownload::Unpacked> AppUpdateDownload::zip(QUrl from,
                                                                std::chrono::milliseconds timeout,
                                                                Limits limits) {
    QNetworkRequest request = Network::request(from, timeout);
    request.setRawHeader("User-Agent", AppSoftwareVersion::userAgent());

    QTemporaryFile download(QDir::tempPath() + QStringLiteral("/Holdara-download-XXXXXX"));
    if (!download.open()) {
        throw FileError(
            QCoreApplication::translate("AppUpdateDownload", "Could not create a temporary file."));
    }
    // The body goes to the file as it arrives, never whole into memory.
    auto sending = Network::send(request, "GET", limits.archiveBytes, {}, &download);
    const HttpResponse response = co_await sending;
    if (!response.isSuccess()) throw URLError::badServerResponse();
    if (download.error() != QFileDevice::NoError || !download.flush()) {
        qCDebug(lcUpdate) << "Writing the download failed:" << download.errorString();
        throw FileError(
            QCoreApplication::translate("AppUpdateDownload", "Could not write the download."));
    }

    const QString directory = QDir::tempPath() + QStringLiteral("/Holdara-update-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString extractDir = directory + QStringLiteral("/extract");
    const QString archivePath = directory + QStringLiteral("/Holdara.zip");
    const QString app = extractDir + QStringLiteral("/Holdara.app");
    const QString host = from.host();
    try {
        makePrivateDirectory(directory);
        makePrivateDirectory(extractDir);
    } catch (const Error& e) {
        qCDebug(lcUpdate).noquote() << "Making the download's folder failed:" << e.logText();
        throw FileError(QCoreApplication::translate(
            "AppUpdateDownload", "Could not create the folder for the download."));
    }
    // A refused archive leaves nothing of itself behind.
    std::exception_ptr failure;
    try {
        if (!QFile::copy(download.fileName(), archivePath)) {
            throw FileError(
                QCoreApplication::translate("AppUpdateDownload", "Could not store the download."));
        }
        // Unpacking touches the disk: it runs beside, not on, the caller's thread.
        QFuture<std::exception_ptr> unpacking = QtConcurrent::run([=]() -> std::exception_ptr {
            try {
                extract(archivePath, extractDir, host, limits);
            } catch (...) {
                return std::current_exception();
            }
            return nullptr;
        });
        failure = co_await unpacking;
        const QFileInfo info(app);
        if (!failure && (!info.isDir() || info.isSymLink())) {
            throw AppUpdateError::invalidArchive(host);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        removeFolder(directory);
        std::rethrow_exception(failure);
    }
    co_return Unpacked{directory, app};
}

AppSoftwareVersion AppUpdateDownload::version(const QString& app, const QUrl& zipURL) {
    const QString host = zipURL.host();
    // Read beneath the application's own folder: a link on the way that leads
    // out of it reads nothing.
    const FileHandle bundle = openFolder(app);
    const FileHandle file = bundle.isValid()
                                ? openBeneath(bundle.get(), QStringLiteral("Contents/Info.plist"),
                                              O_RDONLY | O_NONBLOCK)
                                : FileHandle();
    if (!file.isValid()) {
        if (errno == EXDEV || errno == ELOOP) throw AppUpdateError::invalidArchive(host);
        throw FileError(QCoreApplication::translate(
            "AppUpdateDownload", "The file \u201CInfo.plist\u201D couldn\u2019t be opened."));
    }
    // Property lists of an application are a few kilobytes; a huge one is not one.
    const QByteArray data = readBounded(file.get(), maxPropertyListBytes).value_or(QByteArray());
    plist_t parsed = nullptr;
    if (!data.isEmpty()) plist_from_memory(data.constData(), uint32_t(data.size()), &parsed);
    std::unique_ptr<void, PlistDeleter> owner(parsed);
    if (!parsed) {
        throw PropertyListError(QCoreApplication::translate(
            "AppUpdateDownload",
            "The data couldn\u2019t be read because it isn\u2019t in the correct format."));
    }
    if (plist_get_node_type(parsed) != PLIST_DICT) throw AppUpdateError::invalidArchive(host);
    if (plistText(parsed, "CFBundleIdentifier") != QLatin1String(bundleIdentifier)) {
        throw AppUpdateError::invalidArchive(host);
    }
    return AppSoftwareVersion{
        plistText(parsed, "CFBundleShortVersionString").value_or(QStringLiteral("0")),
        plistText(parsed, "CFBundleVersion").value_or(QStringLiteral("0")), zipURL};
}

void AppUpdateDownload::removeFolder(const QString& directory) {
    if (!QDir(directory).removeRecursively()) {
        qCDebug(lcUpdate) << "Removing" << directory << "failed; it stays in the temporary folder";
    }
}

}  // namespace holdara
