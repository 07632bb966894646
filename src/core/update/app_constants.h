#pragma once

#include <QUrl>

namespace holdara {

// The maker's download site: the manifest, the latest archive and the product page.
struct AppConstants {
    // On the configured download host, made once.
    static const QUrl& latestVersionURL();
    static const QUrl& latestZipURL();
    static const QUrl& productPageURL();

    // The same paths on another base (the simulated site in tests).
    static QUrl latestVersionURL(const QUrl& base);
    static QUrl latestZipURL(const QUrl& base);
    static QUrl productPageURL(const QUrl& base);
};

}  // namespace holdara
