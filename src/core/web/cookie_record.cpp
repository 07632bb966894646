/*
 * Converts web cookies to flat maps of text properties, and those maps to and from the JSON kept
 * for them. from lays the standard fields over the cookie's own properties. encode writes each map
 * as {"properties": {...}}. decode accepts only that shape and returns nothing, rather than a
 * partial list, for any deviation.
 */
#include "web/cookie_record.h"

#include <simdjson.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/utf8_text.h"
#include "web/helper_protocol.h"

namespace holdara {

CookieRecord CookieRecord::from(const WebCookie& cookie) {
    using namespace protocol;
    // The standard fields are inserted after the copy, so they overwrite any same-named entries
    // among the cookie's own properties.
    CookieRecord record{cookie.properties};
    record.properties.insert(QLatin1String(cookieProperty::name), cookie.name);
    record.properties.insert(QLatin1String(cookieProperty::value), cookie.value);
    record.properties.insert(QLatin1String(cookieProperty::domain), cookie.domain);
    record.properties.insert(QLatin1String(cookieProperty::path), cookie.path);
    record.properties.insert(
        QLatin1String(cookieProperty::secure),
        QLatin1String(cookie.secure ? cookieProperty::yes : cookieProperty::no));
    return record;
}

QByteArray encodeCookieRecords(const QList<CookieRecord>& records) {
    QJsonArray array;
    for (const CookieRecord& record : records) {
        QJsonObject properties;
        for (auto it = record.properties.begin(); it != record.properties.end(); ++it) {
            properties.insert(it.key(), it.value());
        }
        array.append(QJsonObject{{QStringLiteral("properties"), properties}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<CookieRecord>> decodeCookieRecords(QByteArrayView bytes) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // Bytes that do not parse, or a root that is not an array, give nothing; an empty array gives
    // an empty list.
    if (parser.parse(bytes.data(), size_t(bytes.size())).get(root)) return std::nullopt;
    simdjson::dom::array array;
    if (root.get_array().get(array)) return std::nullopt;
    QList<CookieRecord> records;
    for (simdjson::dom::element item : array) {
        simdjson::dom::object object;
        simdjson::dom::object properties;
        if (item.get_object().get(object)) return std::nullopt;
        // An element without a "properties" object fails the whole decode.
        if (object["properties"].get_object().get(properties)) return std::nullopt;
        CookieRecord record;
        for (auto field : properties) {
            std::string_view text;
            // A single non-text value, such as a number or true, rejects every record. A key that
            // appears twice keeps its last value, because insert overwrites.
            if (field.value.get_string().get(text)) return std::nullopt;
            record.properties.insert(toQString(field.key), toQString(text));
        }
        records.append(std::move(record));
    }
    return records;
}

}  // namespace holdara
