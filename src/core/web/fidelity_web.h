#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>

#include "web/web_view.h"

namespace holdara {

// The fixed parts of the Fidelity web view: its page scripts, user agent,
// positions page and persistent data store.
struct FidelityWeb {
    static constexpr const char* userAgent =
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
        "Gecko) Version/17.0 Safari/605.1.15";
    static constexpr const char* dataStoreKey = "fidelity.webkit.store.uuid";
    static constexpr const char* positionsPath = "/ftgw/digital/portfolio/positions";

    // The capture hook, injected at document start into every frame.
    static QString hookScript();
    // The body of an async function that scrapes rows and asks the site's endpoints.
    static QString extractionScript();
    // An expression whose value is the captured page as JSON text.
    static QString pageReadScript();
    // An expression whose value tells how far the page has loaded its data (PageSignals).
    static QString pageSignalsScript();
    // An expression that marks the open document as older than the refresh that runs it.
    static QString markReadScript();

    // The URL markers: a sign-in page's address names "login" in any case; a
    // positions page's holds the positions path and is no sign-in page.
    static bool isSignInPage(const QString& url);
    static bool isPositionsPage(const QString& url);

    static QUrl positionsURL();  // on RemoteHosts::shared().fidelityBase
    static QUrl positionsURL(const QUrl& base);

    // The stored identifier (canonical upper-case UUID text) of the persistent
    // data store; a missing or unparsable one is replaced and written back.
    static QString dataStoreIdentifier(const std::function<QUuid()>& makeUuid = &QUuid::createUuid);

    static WebViewConfiguration makeConfiguration();
};

// The texts of the sign-in window, which depend on whether a session is stored.
SignInTexts fidelitySignInTexts(bool signedIn);

}  // namespace holdara
