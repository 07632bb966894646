/*
 * Builds the errors the web layer raises itself, in the helper and navigation domains of the
 * helper protocol, and decides which parts of any error reach the log.
 */
#include "web/web_view.h"

#include <QCoreApplication>

#include "web/helper_protocol.h"

namespace holdara {

WebViewError WebViewError::cancelled() {
    return WebViewError(QLatin1String(protocol::domain::navigation),
                        protocol::navigationError::cancelled,
                        QString::fromLatin1(protocol::navigationError::cancelledMessage));
}

WebViewError WebViewError::notLoadedAnew() {
    return WebViewError(
        QLatin1String(protocol::domain::navigation), protocol::navigationError::notLoadedAnew,
        QCoreApplication::translate("WebView", protocol::navigationError::notLoadedAnewMessage));
}

// E.g. a helper-domain error with code 3 logs as its domain, " 3: " and its message; an engine
// error logs only domain and code, so engine texts stay out.
QString WebViewError::logText() const {
    const QString origin = domain_ + u' ' + QString::number(code_);
    const bool ownText = domain_ == QLatin1String(protocol::domain::helper) ||
                         domain_ == QLatin1String(protocol::domain::navigation);
    return ownText ? origin + QStringLiteral(": ") + description() : origin;
}

WebViewError WebView::lostError() {
    return WebViewError(
        QLatin1String(protocol::domain::helper), protocol::helperError::lost,
        QCoreApplication::translate("WebView", "The web session helper stopped unexpectedly."));
}

}  // namespace holdara
