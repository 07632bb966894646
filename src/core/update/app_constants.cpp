/*
 * Builds the download site's manifest, archive and product page URLs by putting fixed paths on a
 * base URL. The forms without a base build each URL once from the shared download base and keep it
 * in a function-local static.
 */
#include "update/app_constants.h"

#include "net/network.h"
#include "net/remote_hosts.h"

namespace holdara {

QUrl AppConstants::latestVersionURL(const QUrl& base) {
    return Network::withPath(base, QStringLiteral("/downloads/latest/Holdara.json"));
}

QUrl AppConstants::latestZipURL(const QUrl& base) {
    return Network::withPath(base, QStringLiteral("/downloads/latest/Holdara.zip"));
}

QUrl AppConstants::productPageURL(const QUrl& base) {
    return Network::withPath(base, QStringLiteral("/holdara"));
}

const QUrl& AppConstants::latestVersionURL() {
    // Built on the first call only; later changes to the download base are not seen.
    static const QUrl url = latestVersionURL(RemoteHosts::shared().downloadBase);
    return url;
}

const QUrl& AppConstants::latestZipURL() {
    static const QUrl url = latestZipURL(RemoteHosts::shared().downloadBase);
    return url;
}

const QUrl& AppConstants::productPageURL() {
    static const QUrl url = productPageURL(RemoteHosts::shared().downloadBase);
    return url;
}

}  // namespace holdara
