#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "web/web_view.h"

namespace holdara {

// A cookie as stored in the keychain item "fidelity.cookies": its property
// dictionary, every value as text.
struct CookieRecord {
    QMap<QString, QString> properties;

    // The cookie's own properties, then Name, Value, Domain, Path and Secure
    // ("TRUE"/"FALSE") over them.
    static CookieRecord from(const WebCookie& cookie);

    bool operator==(const CookieRecord&) const = default;
};

// A JSON array of {"properties": {...}} objects.
QByteArray encodeCookieRecords(const QList<CookieRecord>& records);
// Nothing unless the text is such an array with text members only.
std::optional<QList<CookieRecord>> decodeCookieRecords(QByteArrayView bytes);

}  // namespace holdara
