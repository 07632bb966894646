/*
 * Works out the newest build on the download site and whether it is newer than the running
 * program. check calls fetchRemoteVersion, which tries the JSON manifest first. If fetching or
 * decoding it throws an Error, fetchRemoteVersion sends a HEAD request for the latest archive. It
 * reuses the version remembered in the settings when a validator matches, and otherwise downloads,
 * unpacks and reads the archive. Every version found is written to the "update.*" settings, and
 * the check time is written only once a version was found.
 */
#include "update/app_update.h"

#include <QSettings>

#include "base/clock.h"
#include "net/network.h"
#include "net/remote_hosts.h"
#include "store/shared_folder.h"
#include "update/app_constants.h"
#include "update/app_update_download.h"
#include "update/update_log.h"
#include "update/update_manifest.h"

namespace holdara {

namespace {

// A missing key, or a value stored as another type such as a number, reads as absent.
// cachedVersion then sees no match instead of comparing a converted value.
std::optional<QString> storedText(QSettings& settings, const char* key) {
    const QVariant value = settings.value(QLatin1String(key));
    if (!value.isValid()) return std::nullopt;
    if (value.typeId() != QMetaType::QString) {
        qCDebug(lcUpdate) << "The stored" << key << "is no text and reads as absent";
        return std::nullopt;
    }
    return value.toString();
}

// Only the marketing and build texts are kept. cachedVersion pairs them with the archive URL it is
// given.
void storeRemote(const AppSoftwareVersion& version) {
    auto settings = openAppSettings();
    settings->setValue(QLatin1String(AppUpdate::lastRemoteVersionKey), version.marketing);
    settings->setValue(QLatin1String(AppUpdate::lastRemoteBuildKey), version.build);
    syncPrivately(*settings);
}

// Names compare without case, as HTTP requires, so "etag" matches "ETag". The first matching
// header wins, and its value is read as Latin-1.
std::optional<QString> headerText(const HttpResponse& response, const QByteArray& name) {
    for (const auto& [key, value] : response.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return QString::fromLatin1(value);
    }
    return std::nullopt;
}

}  // namespace

AppUpdate::Site AppUpdate::Site::shared() {
    return Site{RemoteHosts::shared().downloadBase};
}

QString AppUpdate::currentVersionLabel() {
    return AppSoftwareVersion::local().label();
}

std::optional<AppSoftwareVersion> AppUpdate::cachedVersion(const ZipHead& head,
                                                           const QUrl& latestZipURL) {
    auto settings = openAppSettings();
    const auto etag = storedText(*settings, lastETagKey);
    const auto modified = storedText(*settings, lastModifiedKey);
    // Either validator is enough: an unchanged ETag matches even when Last-Modified differs. A
    // validator missing from the answer or from the settings never matches, so a server that sends
    // neither leads to a download every time.
    const bool matches = (head.etag && etag && *head.etag == *etag) ||
                         (head.lastModified && modified && *head.lastModified == *modified);
    if (!matches) return std::nullopt;
    const auto version = storedText(*settings, lastRemoteVersionKey);
    const auto build = storedText(*settings, lastRemoteBuildKey);
    // A match whose remembered version or build is missing gives nothing, so the caller downloads
    // the archive.
    if (!version || !build) return std::nullopt;
    return AppSoftwareVersion{*version, *build, latestZipURL};
}

QCoro::Task<AppSoftwareVersion> AppUpdate::fetchManifest(Site site) {
    const QUrl url = AppConstants::latestVersionURL(site.base);
    QNetworkRequest request = Network::request(url, site.manifestTimeout);
    request.setRawHeader("User-Agent", AppSoftwareVersion::userAgent());
    auto sending = Network::send(request, "GET", Network::Cap::manifest);
    const HttpResponse response = co_await sending;
    // A non-success status ends the manifest attempt without decoding the body.
    if (!response.isSuccess()) throw URLError::badServerResponse();

    // The default archive URL is passed in so that a manifest without "url" still names an
    // archive.
    co_return UpdateManifest::decode(
        std::string_view(response.body.constData(), size_t(response.body.size())),
        AppConstants::latestZipURL(site.base));
}

QCoro::Task<AppUpdate::ZipHead> AppUpdate::headZip(Site site) {
    QNetworkRequest request =
        Network::request(AppConstants::latestZipURL(site.base), site.headTimeout);
    request.setRawHeader("User-Agent", AppSoftwareVersion::userAgent());
    // A HEAD answer has no body: anything that comes is the manifest's size at most.
    auto sending = Network::send(request, "HEAD", Network::Cap::manifest);
    const HttpResponse response = co_await sending;
    if (!response.isSuccess()) throw URLError::badServerResponse();
    // Either header may be missing; its optional then stays empty.
    co_return ZipHead{headerText(response, "ETag"), headerText(response, "Last-Modified")};
}

// Only exceptions derived from Error fall through to the archive path; any other kind propagates
// to the caller.
QCoro::Task<AppSoftwareVersion> AppUpdate::fetchRemoteVersion(Site site) {
    std::optional<AppSoftwareVersion> manifest;
    try {
        auto fetching = fetchManifest(site);
        manifest = co_await fetching;
    } catch (const Error& e) {
        // The archive decides when the manifest cannot.
        qCDebug(lcUpdate).noquote() << "Reading the update manifest failed:" << e.logText();
    }
    if (manifest) {
        // A version from the manifest is remembered, but the stored validators are left as they
        // were.
        storeRemote(*manifest);
        co_return *manifest;
    }

    const QUrl latestZip = AppConstants::latestZipURL(site.base);
    auto probing = headZip(site);
    // A failed HEAD request is not caught here and fails the whole check.
    const ZipHead head = co_await probing;
    if (auto cached = cachedVersion(head, latestZip)) co_return *cached;

    auto downloading = AppUpdateDownload::zip(latestZip, site.downloadTimeout, site.downloadLimits);
    const AppUpdateDownload::Unpacked unpacked = co_await downloading;
    std::optional<AppSoftwareVersion> version;
    // The failure is held rather than thrown at once, so that the unpacked folder is removed
    // whether or not reading the version succeeded.
    std::exception_ptr failure;
    try {
        version = AppUpdateDownload::version(unpacked.app, latestZip);
    } catch (...) {
        failure = std::current_exception();
    }
    AppUpdateDownload::removeFolder(unpacked.directory);
    if (failure) std::rethrow_exception(failure);

    // The validators from the HEAD answer are stored beside the version. A later check whose HEAD
    // answer matches them then skips the download.
    storeRemote(*version);
    auto settings = openAppSettings();
    if (head.etag) settings->setValue(QLatin1String(lastETagKey), *head.etag);
    if (head.lastModified) settings->setValue(QLatin1String(lastModifiedKey), *head.lastModified);
    syncPrivately(*settings);
    co_return *version;
}

QCoro::Task<AppUpdateStatus> AppUpdate::check() {
    // Uses the download base from the shared remote hosts.
    auto checking = check(Site::shared());
    co_return co_await checking;
}

QCoro::Task<AppUpdateStatus> AppUpdate::check(Site site) {
    auto fetching = fetchRemoteVersion(site);
    const AppSoftwareVersion remote = co_await fetching;
    auto settings = openAppSettings();
    // Reached only after a version was found; a check that threw leaves lastCheckedAt untouched.
    settings->setValue(QLatin1String(lastCheckedAtKey), Clock::now());
    syncPrivately(*settings);
    // A remote build that is not newer than the compiled-in one reports upToDate.
    if (AppSoftwareVersion::isNewer(remote, AppSoftwareVersion::local())) {
        co_return AppUpdateStatus::available(remote.label());
    }
    co_return AppUpdateStatus::upToDate();
}

}  // namespace holdara
