// The simulated download site of the maker: the update manifest, the latest
// archive (with ETag and Last-Modified on HEAD and GET) and the product page.
// The archives are built in memory when the site starts.
#include <archive.h>
#include <archive_entry.h>
#include <plist/plist.h>
#include <QCryptographicHash>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include "base/app_id.h"
#include "sim/sim_module.h"
#include "sim/sim_responders.h"

namespace holdara::sim {

namespace {

using Status = QHttpServerResponder::StatusCode;

// The build the simulated site offers as the latest one.
constexpr const char* offeredVersion = "1.6.0";
// offeredVersion and offeredBuild go into both the manifest and the archive's property list, so
// the two agree.
constexpr const char* offeredBuild = "61";
// Sent unchanged with every archive answer, next to the ETag.
constexpr const char* lastModified = "Tue, 15 Dec 2026 18:00:00 GMT";

// The archive and its ETag are fixed when the server starts, and the counters feed
// /sim/download/stats.
struct SiteState {
    QByteArray archive;
    QByteArray etag;
    int manifestRequests = 0;
    int headRequests = 0;
    int zipDownloads = 0;
};

// The update check names itself and its version.
bool isHoldara(const QHttpServerRequest& request) {
    // Only the exact agent string of this build passes; every other client gets 400.
    return request.value("User-Agent") == QByteArray("Holdara/" HOLDARA_VERSION);
}

// Writes a property list with the bundle identifier, name and short version, plus the build number
// only when withBuild is set, in binary or XML form. The buffer that libplist hands back is copied
// into the QByteArray and then released with the matching free function.
QByteArray infoPlist(const char* identifier, bool withBuild, bool binary) {
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string(identifier));
    plist_dict_set_item(dict, "CFBundleName", plist_new_string("Holdara"));
    plist_dict_set_item(dict, "CFBundleShortVersionString", plist_new_string(offeredVersion));
    if (withBuild) plist_dict_set_item(dict, "CFBundleVersion", plist_new_string(offeredBuild));
    char* data = nullptr;
    uint32_t length = 0;
    QByteArray bytes;
    if (binary) {
        plist_to_bin(dict, &data, &length);
        bytes = QByteArray(data, qsizetype(length));
        plist_to_bin_free(data);
    } else {
        plist_to_xml(dict, &data, &length);
        bytes = QByteArray(data, qsizetype(length));
        plist_to_xml_free(data);
    }
    plist_free(dict);
    return bytes;
}

// A zip archive written into memory, entry by entry.
class ZipWriter {
public:
    // Everything written goes through append into bytes_. One byte in the last block keeps
    // libarchive from padding the output to a full block.
    ZipWriter() : archive_(archive_write_new()) {
        archive_write_set_format_zip(archive_);
        archive_write_set_bytes_in_last_block(archive_, 1);
        archive_write_open(archive_, &bytes_, nullptr, &ZipWriter::append, nullptr);
    }
    ~ZipWriter() { archive_write_free(archive_); }

    void directory(const char* path) { add(path, AE_IFDIR, 0755, {}, nullptr); }
    void file(const char* path, const QByteArray& content, int mode = 0644) {
        add(path, AE_IFREG, mode, content, nullptr);
    }
    void symlink(const char* path, const char* target) { add(path, AE_IFLNK, 0755, {}, target); }

    // Closing makes libarchive write the zip's final records into bytes_; the bytes returned are
    // the whole archive.
    QByteArray finish() {
        archive_write_close(archive_);
        return bytes_;
    }

private:
    // The libarchive write callback: it appends each block to the QByteArray given as client data
    // and reports every byte as written.
    static la_ssize_t append(struct archive*, void* data, const void* buffer, size_t size) {
        static_cast<QByteArray*>(data)->append(static_cast<const char*>(buffer), qsizetype(size));
        return la_ssize_t(size);
    }

    // Every entry gets the same fixed modification time, so the archive's bytes, and with them its
    // ETag, depend only on the switches.
    void add(const char* path, mode_t type, int mode, const QByteArray& content,
             const char* target) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, path);
        archive_entry_set_filetype(entry, type);
        archive_entry_set_perm(entry, mode);
        archive_entry_set_mtime(entry, 1765821600, 0);
        // Directories and links are added with empty content, so their size is 0 and no data
        // follows their header.
        archive_entry_set_size(entry, content.size());
        if (target) archive_entry_set_symlink(entry, target);
        archive_write_header(archive_, entry);
        if (!content.isEmpty())
            archive_write_data(archive_, content.constData(), size_t(content.size()));
        archive_entry_free(entry);
    }

    struct archive* archive_;
    QByteArray bytes_;
};

// Without switches, the archive holds Holdara.app with its Info.plist, a small executable script
// and one link inside the bundle. The switches add entries or change the bundle.
QByteArray buildArchive(const SimContext& context) {
    // This switch replaces the whole body with plain text and makes every other archive switch
    // ineffective.
    if (context.has(QStringLiteral("archive-not-zip"))) return "This is not a zip archive.\n";
    ZipWriter zip;
    if (context.has(QStringLiteral("archive-traversal"))) {
        // The climbing entry is written first, ahead of the bundle.
        zip.file("../holdara-escape.txt", "escaped\n");
    }
    if (context.has(QStringLiteral("archive-absolute"))) {
        zip.file("/tmp/holdara-sim-absolute-escape.txt", "escaped\n");
    }
    zip.directory("Holdara.app/");
    zip.directory("Holdara.app/Contents/");
    // Only the bundle identifier changes, while the name and version stay those of Holdara.
    const char* identifier =
        context.has(QStringLiteral("archive-foreign")) ? "com.example.OtherProgram" : appId;
    zip.file("Holdara.app/Contents/Info.plist",
             infoPlist(identifier, !context.has(QStringLiteral("archive-no-build")),
                       context.has(QStringLiteral("archive-binary-plist"))));
    zip.directory("Holdara.app/Contents/MacOS/");
    // Mode 0755 marks the script as executable in its entry.
    zip.file("Holdara.app/Contents/MacOS/Holdara", "#!/bin/sh\necho 'simulated program'\n", 0755);
    // A link that stays inside the application, as bundles hold them.
    zip.symlink("Holdara.app/Contents/Current", "MacOS");
    if (context.has(QStringLiteral("archive-symlink-escape"))) {
        // The link sits in Holdara.app/Contents and its target "../../.." leads to the folder
        // above the one the archive is unpacked into. The next entry is stored under the link's
        // path.
        zip.symlink("Holdara.app/Contents/Outside", "../../..");
        zip.file("Holdara.app/Contents/Outside/holdara-escape.txt", "escaped\n");
    }
    return zip.finish();
}

void install(QHttpServer& server, const SimContext& context) {
    auto state = std::make_shared<SiteState>();
    state->archive = buildArchive(context);
    // The ETag is the first 16 hex digits of the archive's SHA-1, in quotes. It stays the same for
    // as long as the same switches are used.
    state->etag =
        '"' + QCryptographicHash::hash(state->archive, QCryptographicHash::Sha1).toHex().left(16) +
        '"';
    const bool silent = context.has(QStringLiteral("download-silent"));
    const bool slow = context.has(QStringLiteral("manifest-slow"));
    // The manifest's url points back at this server's own archive route.
    const QString zipURL =
        context.baseUrl.toString() + QStringLiteral("/downloads/latest/Holdara.zip");

    server.route(
        QStringLiteral("/downloads/latest/Holdara.json"), QHttpServerRequest::Method::Get,
        [state, context, silent, slow, zipURL](const QHttpServerRequest& request,
                                               QHttpServerResponder&& responder) {
            // Counted before the silent check, so unanswered requests are counted too.
            ++state->manifestRequests;
            if (silent) return neverAnswer(std::move(responder));
            // The client check comes before the missing and odd-values switches, so an unknown
            // client gets 400 under every switch except download-silent.
            if (!isHoldara(request)) {
                return responder.write("Unknown client\n", "text/plain", Status::BadRequest);
            }
            if (context.has(QStringLiteral("manifest-missing"))) {
                return responder.write("Not found\n", "text/plain", Status::NotFound);
            }
            if (context.has(QStringLiteral("manifest-odd-values"))) {
                // Valid JSON that a strict parser may refuse around the members that matter.
                return responder.write(
                    QByteArray(R"({"version":"1.6.0","build":"61","size":184467440737095516160,)"
                               R"("ratio":1e400,"notes":"Faster \ud800 refreshes."})"),
                    "application/json");
            }
            QJsonObject manifest;
            // Only a version: no build, url or notes.
            if (context.has(QStringLiteral("manifest-minimal"))) {
                manifest = {{QStringLiteral("version"), QStringLiteral("1.5")}};
            } else if (context.has(QStringLiteral("manifest-current"))) {
                // The running build's own version and build number.
                manifest = {{QStringLiteral("version"), QStringLiteral(HOLDARA_VERSION)},
                            {QStringLiteral("build"), QStringLiteral(HOLDARA_BUILD)}};
            } else {
                manifest = {{QStringLiteral("version"), QLatin1String(offeredVersion)},
                            {QStringLiteral("build"), QLatin1String(offeredBuild)},
                            {QStringLiteral("url"), zipURL},
                            {QStringLiteral("notes"), QStringLiteral("Faster refreshes.")}};
            }
            // The document is captured by value and written two seconds later.
            if (slow) {
                const QJsonDocument document(manifest);
                return answerLater(std::move(responder), std::chrono::seconds(2),
                                   [document](QHttpServerResponder& r) { writeJSON(r, document); });
            }
            writeJSON(responder, QJsonDocument(manifest));
        });

    // HEAD and GET share this handler and are counted apart. Either request is counted before the
    // silent and client checks.
    const auto zip = [state, context, silent](bool head, const QHttpServerRequest& request,
                                              QHttpServerResponder&& responder) {
        ++(head ? state->headRequests : state->zipDownloads);
        if (silent) return neverAnswer(std::move(responder));
        if (!isHoldara(request)) {
            return responder.write("Unknown client\n", "text/plain", Status::BadRequest);
        }
        if (context.has(QStringLiteral("archive-missing"))) {
            // HEAD's 404 has no body.
            return responder.write(head ? QByteArray() : QByteArray("Not found\n"), "text/plain",
                                   Status::NotFound);
        }
        // Status, headers and body are written separately, so HEAD reports the archive's full
        // Content-Length, ETag and Last-Modified and then sends an empty body.
        responder.writeStatusLine(Status::Ok);
        responder.writeHeaders({{"Content-Type", "application/zip"},
                                {"Content-Length", QByteArray::number(state->archive.size())},
                                {"ETag", state->etag},
                                {"Last-Modified", lastModified}});
        responder.writeBody(head ? QByteArray() : state->archive);
    };
    server.route(QStringLiteral("/downloads/latest/Holdara.zip"), QHttpServerRequest::Method::Head,
                 [zip](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     zip(true, request, std::move(responder));
                 });
    server.route(QStringLiteral("/downloads/latest/Holdara.zip"), QHttpServerRequest::Method::Get,
                 [zip](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     zip(false, request, std::move(responder));
                 });

    // A static product page whose link leads to the archive route above; it needs no particular
    // client.
    server.route(QStringLiteral("/holdara"), QHttpServerRequest::Method::Get, [] {
        return QHttpServerResponse(
            "text/html",
            "<!doctype html><html><head><title>Holdara</title></head><body>"
            "<h1>Holdara</h1><p>Your holdings at a glance. Download the latest build and "
            "replace the application you have.</p>"
            "<p><a href=\"/downloads/latest/Holdara.zip\">Download Holdara</a></p>"
            "</body></html>\n");
    });

    // The counters as JSON. These requests are not counted.
    server.route(QStringLiteral("/sim/download/stats"), QHttpServerRequest::Method::Get,
                 [state](const QHttpServerRequest&) {
                     return QHttpServerResponse(
                         QJsonObject{{QStringLiteral("manifestRequests"), state->manifestRequests},
                                     {QStringLiteral("headRequests"), state->headRequests},
                                     {QStringLiteral("zipDownloads"), state->zipDownloads}});
                 });
}

// The switches combine as install reads them. download-silent wins over every other switch, and
// archive-not-zip over every other archive switch.
const SimModuleRegistrar registrar({
    "download-site",
    {
        {"manifest-missing", "the manifest answers 404, so the archive is inspected"},
        {"manifest-minimal", "the manifest holds only the version 1.5"},
        {"manifest-current", "the manifest offers the running version"},
        {"manifest-slow", "the manifest answers after two seconds"},
        {"manifest-odd-values",
         "the manifest also holds a 21-digit integer, 1e400 and an unpaired surrogate"},
        {"archive-missing", "the latest archive answers 404 to HEAD and GET"},
        {"archive-not-zip", "the latest archive is not a zip archive"},
        {"archive-foreign", "the archive's application is another program"},
        {"archive-binary-plist", "the archive's property list is in binary form"},
        {"archive-no-build", "the archive's property list has no build number"},
        {"archive-traversal", "the archive holds an entry that climbs out with '..'"},
        {"archive-absolute", "the archive holds an entry with an absolute path"},
        {"archive-symlink-escape",
         "the archive holds a link out of the folder and a file behind it"},
        {"download-silent", "the download site accepts requests and never answers"},
    },
    install,
});

}  // namespace

}  // namespace holdara::sim
