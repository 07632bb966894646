/*
 * Supplies the fixed pieces of the Fidelity web view: the page scripts as UTF-8 text, URL tests
 * that tell a sign-in page from the positions page, the positions URL built on a base address, the
 * stored data store identifier, and the sign-in window's translated texts. makeConfiguration
 * bundles the identifier, the user agent and the hook script. The identifier is read from the app
 * settings and replaced when it is not a canonical UUID.
 */
#include "web/fidelity_web.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "base/error.h"
#include "net/remote_hosts.h"
#include "store/shared_folder.h"
#include "web/page_scripts_text.h"
#include "web/web_log.h"

namespace holdara {

QString FidelityWeb::hookScript() {
    return QString::fromUtf8(page_scripts::hook);
}

QString FidelityWeb::extractionScript() {
    return QString::fromUtf8(page_scripts::extraction);
}

QString FidelityWeb::pageReadScript() {
    return QString::fromUtf8(page_scripts::page_read);
}

QString FidelityWeb::pageSignalsScript() {
    return QString::fromUtf8(page_scripts::page_signals);
}

QString FidelityWeb::markReadScript() {
    return QString::fromUtf8(page_scripts::mark_read);
}

// "login" in any letter case and anywhere in the text counts, including in the query or the host.
bool FidelityWeb::isSignInPage(const QString& url) {
    return url.contains(QLatin1String("login"), Qt::CaseInsensitive);
}

// The path test is case-sensitive, and a URL that holds both the positions path and "login" counts
// as a sign-in page only.
bool FidelityWeb::isPositionsPage(const QString& url) {
    return url.contains(QLatin1String("/portfolio/positions")) && !isSignInPage(url);
}

QUrl FidelityWeb::positionsURL(const QUrl& base) {
    QUrl url = base;
    url.setPath(QLatin1String(positionsPath));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QUrl FidelityWeb::positionsURL() {
    // Built on the first call only and reused afterwards.
    static const QUrl url = positionsURL(RemoteHosts::shared().fidelityBase);
    return url;
}

QString FidelityWeb::dataStoreIdentifier(const std::function<QUuid()>& makeUuid) {
    static const QRegularExpression canonical(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    auto settings = openAppSettings();
    const QString stored = settings->value(QLatin1String(dataStoreKey)).toString();
    // Either letter case passes, and the result is upper case. A stored lower-case value is
    // returned upper-cased but is not written back.
    if (canonical.match(stored).hasMatch()) return stored.toUpper();
    // An empty value means nothing was stored, so only a non-empty value that is not a UUID is
    // logged.
    if (!stored.isEmpty()) {
        qCDebug(lcWeb) << "The stored data store identifier is not a UUID; a new one replaces it";
    }
    // The braceless 8-4-4-4-12 text matches the pattern above, so the next run accepts it.
    const QString fresh = makeUuid().toString(QUuid::WithoutBraces).toUpper();
    settings->setValue(QLatin1String(dataStoreKey), fresh);
    // A failed sync is only logged; the fresh identifier is still returned and used for this run.
    try {
        syncPrivately(*settings);
    } catch (const Error& e) {
        // This run's session works all the same; the next one starts signed out.
        qCWarning(lcWeb).noquote() << "The data store identifier was not saved:" << e.logText();
    }
    return fresh;
}

WebViewConfiguration FidelityWeb::makeConfiguration() {
    // Each call reads the settings again through the default UUID maker.
    return {dataStoreIdentifier(), QLatin1String(userAgent), hookScript()};
}

SignInTexts fidelitySignInTexts(bool signedIn) {
    SignInTexts texts;
    texts.windowTitle = QCoreApplication::translate("FidelitySignIn", "Fidelity Sign In");
    texts.signedIn = signedIn;
    // Only the title and the caption depend on signedIn; every other text is the same.
    if (signedIn) {
        texts.title = QCoreApplication::translate("FidelitySignIn", "Fidelity session");
        texts.caption = QCoreApplication::translate(
            "FidelitySignIn",
            "You're already signed in. Positions should appear here — click Save session to "
            "store cookies again. Your password is not stored.");
    } else {
        texts.title = QCoreApplication::translate("FidelitySignIn", "Sign in to Fidelity");
        texts.caption = QCoreApplication::translate(
            "FidelitySignIn",
            "Log in as usual, including 2FA. Wait until Portfolio or Positions is visible, then "
            "click Save session. Your password is not stored.");
    }
    texts.save = QCoreApplication::translate("FidelitySignIn", "Save session & load positions");
    texts.saving = QCoreApplication::translate("FidelitySignIn", "Saving…");
    texts.close = QCoreApplication::translate("FidelitySignIn", "Close");
    texts.signInFirst =
        QCoreApplication::translate("FidelitySignIn", "Sign in on the page first, then save.");
    return texts;
}

}  // namespace holdara
