#include "publicapi/public_client_error.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include "base/utf8_text.h"
#include "model/broker_kind.h"

namespace holdara {

namespace {

QString brand() {
    return toQString(publicBrandText);
}

// The first `count` user-perceived characters, never splitting one.
QString firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && finder.toNextBoundary() != -1) ++seen;
    return seen < count ? text : text.left(finder.position());
}

// An error page on one line: every line break (CR LF, CR or LF) becomes a blank.
QString oneLine(const QString& text) {
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

QString rejectedText() {
    return QCoreApplication::translate("PublicClientError", "%1 rejected the API secret.")
        .arg(brand());
}

}  // namespace

PublicClientError PublicClientError::http(int status, const QString& responseText,
                                          const QByteArray& retryAfter) {
    // One pass over the template: the answer's text is never read as a marker.
    const QString description =
        status == 401 ? rejectedText()
                      : QCoreApplication::translate("PublicClientError", "%1 HTTP %2: %3")
                            .arg(brand(), QString::number(status),
                                 firstCharacters(oneLine(responseText), 180));
    PublicClientError error(Kind::http, status, responseText, description);
    error.retryAfter_ = retryAfter.left(64);
    return error;
}

PublicClientError PublicClientError::secretRejected(int status) {
    return PublicClientError(Kind::secretRejected, status, {}, rejectedText());
}

PublicClientError PublicClientError::noAccounts() {
    return PublicClientError(
        Kind::noAccounts, 0, {},
        QCoreApplication::translate("PublicClientError", "No %1 accounts on this API key.")
            .arg(brand()));
}

PublicClientError PublicClientError::invalidAccountId() {
    return PublicClientError(
        Kind::invalidAccountId, 0, {},
        QCoreApplication::translate("PublicClientError",
                                    "%1 listed an account whose identifier cannot be used in a "
                                    "request.")
            .arg(brand()));
}

QString PublicClientError::logText() const {
    // An answer's text can echo what was sent: only its status is logged.
    if (kind_ == Kind::http) return brand() + QStringLiteral(" HTTP ") + QString::number(status_);
    return description();
}

}  // namespace holdara
