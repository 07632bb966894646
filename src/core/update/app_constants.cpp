#include "update/app_constants.h"

#include "net/remote_hosts.h"

namespace holdara {

namespace {

QUrl onBase(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString basePath = base.path();
    while (basePath.endsWith(u'/')) basePath.chop(1);
    url.setPath(basePath + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

}  // namespace

QUrl AppConstants::latestVersionURL(const QUrl& base) {
    return onBase(base, QStringLiteral("/downloads/latest/Holdara.json"));
}

QUrl AppConstants::latestZipURL(const QUrl& base) {
    return onBase(base, QStringLiteral("/downloads/latest/Holdara.zip"));
}

QUrl AppConstants::productPageURL(const QUrl& base) {
    return onBase(base, QStringLiteral("/holdara"));
}

const QUrl& AppConstants::latestVersionURL() {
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
