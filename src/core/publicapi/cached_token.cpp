/*
 * Turns a cached access token into compact JSON and back, storing the expiry as fractional seconds
 * since referenceDate. decode returns nothing for input that does not parse, for a missing or
 * mistyped key, and for a non-finite expiry or one beyond 1e12 seconds.
 */
#include "publicapi/cached_token.h"

#include <simdjson.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <cmath>

#include "base/utf8_text.h"

namespace holdara {

QDateTime CachedToken::referenceDate() {
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QByteArray CachedToken::encode() const {
    // Milliseconds are divided down so that fractions survive: an expiry 90.5 s after the
    // reference date is stored as 90.5.
    const double seconds = double(referenceDate().msecsTo(expiresAt)) / 1000.0;
    QJsonObject object{{QStringLiteral("accessToken"), accessToken},
                       {QStringLiteral("expiresAt"), seconds}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CachedToken> CachedToken::decode(const QByteArray& data) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(data.constData(), size_t(data.size())).get(root)) return std::nullopt;
    std::string_view token;
    if (root["accessToken"].get_string().get(token)) return std::nullopt;
    double seconds = 0;
    // The 1e12 bound keeps seconds * 1000 (at most 1e15) well inside what llround and qint64 can
    // hold.
    if (root["expiresAt"].get_double().get(seconds) || !std::isfinite(seconds) ||
        std::fabs(seconds) > 1e12) {
        return std::nullopt;
    }
    // Rounded to whole milliseconds: 1.0004 s becomes 1000 ms.
    return CachedToken{toQString(token),
                       referenceDate().addMSecs(qint64(std::llround(seconds * 1000.0)))};
}

}  // namespace holdara
