/*
 * Converts a PortfolioSnapshot to and from its JSON file text. Encoding builds a QJsonObject
 * through small per-part encoders, and every number passes through finite(), so NaN or infinity
 * throws EncodingError instead of being written. Decoding parses with simdjson and reads required
 * keys through helpers that throw DecodingError when a key is missing or mistyped. The health
 * object is read leniently, and the decoded snapshot passes through boundSnapshot before it is
 * returned.
 */
#include "model/snapshot_json.h"

#include <simdjson.h>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/error.h"
#include "base/utf8_text.h"
#include "json/outside_json.h"
#include "model/internet_date.h"
#include "model/snapshot_bounds.h"

namespace holdara {

// The header's padding constant must equal simdjson's, so a caller that pads its buffer by
// snapshotParsePadding bytes covers all the parser may read past the end.
static_assert(snapshotParsePadding == qsizetype(simdjson::SIMDJSON_PADDING));

namespace {

QJsonValue finite(double value, const char* key) {
    if (!std::isfinite(value)) {
        throw EncodingError(QCoreApplication::translate(
                                "SnapshotJson", "Cannot write a non-finite number for \"%1\".")
                                .arg(QLatin1String(key)));
    }
    return value;
}

QJsonObject encodePosition(const Position& p) {
    QJsonObject o;
    o.insert(u"symbol", p.symbol);
    o.insert(u"name", p.name);
    o.insert(u"quantity", finite(p.quantity, "quantity"));
    o.insert(u"lastPrice", finite(p.lastPrice, "lastPrice"));
    o.insert(u"marketValue", finite(p.marketValue, "marketValue"));
    o.insert(u"dayChangeValue", finite(p.dayChangeValue, "dayChangeValue"));
    o.insert(u"dayChangePercent", finite(p.dayChangePercent, "dayChangePercent"));
    if (p.accountId) o.insert(u"accountId", *p.accountId);
    if (p.accountName) o.insert(u"accountName", *p.accountName);
    return o;
}

QJsonObject encodeMove(const AccountDayMove& m) {
    QJsonObject o;
    o.insert(u"accountId", m.accountId);
    o.insert(u"dayChangeValue", finite(m.dayChangeValue, "dayChangeValue"));
    o.insert(u"dayChangePercent", finite(m.dayChangePercent, "dayChangePercent"));
    return o;
}

// Marked noreturn so callers such as number() can end without a return after calling it; one
// message covers both an absent key and a value of the wrong type.
[[noreturn]] void missing(std::string_view key) {
    throw DecodingError(QCoreApplication::translate("SnapshotJson", "Missing or mistyped \"%1\".")
                            .arg(toQString(key)));
}

QString text(simdjson::dom::object o, std::string_view key) {
    std::string_view value;
    if (o.at_key(key).get_string().get(value)) missing(key);
    return toQString(value);
}

// An absent key and an explicit null both read as nullopt; a present value that is not a string
// still throws.
std::optional<QString> optionalText(simdjson::dom::object o, std::string_view key) {
    simdjson::dom::element e;
    if (o.at_key(key).get(e) || e.is_null()) return std::nullopt;
    std::string_view value;
    if (e.get_string().get(value)) missing(key);
    return toQString(value);
}

// Accepts any JSON number kind: 10 arrives as INT64 and becomes 10.0, and 10.5 arrives as DOUBLE.
// Strings, booleans, null and containers throw, and a UINT64 above 2^53 is rounded by the
// conversion to double.
double number(simdjson::dom::element e, std::string_view key) {
    switch (e.type()) {
        case simdjson::dom::element_type::DOUBLE:
            return double(e.get_double().value_unsafe());
        case simdjson::dom::element_type::INT64:
            return double(e.get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return double(e.get_uint64().value_unsafe());
        default:
            missing(key);
    }
}

double number(simdjson::dom::object o, std::string_view key) {
    simdjson::dom::element e;
    if (o.at_key(key).get(e)) missing(key);
    return number(e, key);
}

simdjson::dom::array array(simdjson::dom::object o, std::string_view key) {
    simdjson::dom::array a;
    if (o.at_key(key).get_array().get(a)) missing(key);
    return a;
}

// `what` names the enclosing array in the error rather than the element's index, so a bad fifth
// position reports "positions".
simdjson::dom::object object(simdjson::dom::element e, std::string_view what) {
    simdjson::dom::object o;
    if (e.get_object().get(o)) missing(what);
    return o;
}

Position decodePosition(simdjson::dom::object o) {
    Position p;
    p.symbol = text(o, "symbol");
    p.name = text(o, "name");
    p.quantity = number(o, "quantity");
    p.lastPrice = number(o, "lastPrice");
    p.marketValue = number(o, "marketValue");
    p.dayChangeValue = number(o, "dayChangeValue");
    p.dayChangePercent = number(o, "dayChangePercent");
    p.accountId = optionalText(o, "accountId");
    p.accountName = optionalText(o, "accountName");
    return p;
}

AccountDayMove decodeMove(simdjson::dom::object o) {
    return AccountDayMove{text(o, "accountId"), number(o, "dayChangeValue"),
                          number(o, "dayChangePercent")};
}

// A missing or invalid time writes null, which optionalTime reads back as nullopt.
QJsonValue timeOrNull(const std::optional<QDateTime>& when) {
    if (!when || !when->isValid()) return QJsonValue::Null;
    return formatInternetDateTime(*when);
}

// Writes all four keys every time, with null for absent values, unlike the snapshot's own
// optionals, which are left out.
QJsonObject encodeHealth(const SnapshotHealth& h) {
    QJsonObject o;
    o.insert(u"state", QString::fromLatin1(rawValue(h.state)));
    o.insert(u"valuesAsOf", timeOrNull(h.valuesAsOf));
    o.insert(u"retryAt", timeOrNull(h.retryAt));
    o.insert(u"text", h.text ? QJsonValue(*h.text) : QJsonValue::Null);
    return o;
}

// Any non-string value, null included, reads as absent instead of throwing; a string is handed to
// parseInternetDateTime as is.
std::optional<QDateTime> optionalTime(simdjson::dom::object o, std::string_view key) {
    std::string_view value;
    if (o.at_key(key).get_string().get(value)) return std::nullopt;
    return parseInternetDateTime(value);
}

// The health is a later addition that no reader needs: anything unreadable in
// it reads as absent rather than failing the whole snapshot.
std::optional<SnapshotHealth> decodeHealth(simdjson::dom::object snapshot) {
    // Gives nullopt when the health key is absent or not an object, when state is missing or not a
    // string, or when state matches no known raw value.
    simdjson::dom::object o;
    if (snapshot.at_key("health").get_object().get(o)) return std::nullopt;
    std::string_view rawState;
    if (o.at_key("state").get_string().get(rawState)) return std::nullopt;
    const auto state = healthStateFromRaw(rawState);
    if (!state) return std::nullopt;
    SnapshotHealth h;
    h.state = *state;
    h.valuesAsOf = optionalTime(o, "valuesAsOf");
    h.retryAt = optionalTime(o, "retryAt");
    std::string_view text;
    // A text that is absent or not a string is left unset rather than rejecting the health.
    if (!o.at_key("text").get_string().get(text)) h.text = toQString(text);
    return h;
}

}  // namespace

QByteArray encodeSnapshot(const PortfolioSnapshot& s) {
    QJsonObject o;
    o.insert(u"broker", QString::fromLatin1(rawValue(s.broker)));
    o.insert(u"updatedAt", formatInternetDateTime(s.updatedAt));
    o.insert(u"totalValue", finite(s.totalValue, "totalValue"));
    o.insert(u"dayChangeValue", finite(s.dayChangeValue, "dayChangeValue"));
    o.insert(u"dayChangePercent", finite(s.dayChangePercent, "dayChangePercent"));
    if (s.cash) o.insert(u"cash", finite(*s.cash, "cash"));
    QJsonArray positions;
    for (const Position& p : s.positions) positions.append(encodePosition(p));
    o.insert(u"positions", positions);
    o.insert(u"status", QString::fromLatin1(rawValue(s.status)));
    if (s.message) o.insert(u"message", *s.message);
    if (s.accountMoves) {
        QJsonArray moves;
        for (const AccountDayMove& m : *s.accountMoves) moves.append(encodeMove(m));
        o.insert(u"accountMoves", moves);
    }
    if (s.health) o.insert(u"health", encodeHealth(*s.health));
    // QJsonObject keeps its keys sorted, which together with Indented gives the sorted,
    // pretty-printed layout the header describes.
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

PortfolioSnapshot decodeSnapshot(std::string_view json, bool padded) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // Every parse failure, whatever its cause, becomes the same DecodingError.
    if (json::parseOutside(parser, json, padded).get(root)) {
        throw DecodingError(
            QCoreApplication::translate("SnapshotJson", "The snapshot is not valid JSON."));
    }
    // The root must be an object; a top-level array or scalar fails as a mistyped "snapshot".
    const simdjson::dom::object o = object(root, "snapshot");

    PortfolioSnapshot s;
    // An unknown broker string is reported the same way as a missing one.
    const auto broker = brokerKindFromRaw(text(o, "broker").toStdString());
    if (!broker) missing("broker");
    s.broker = *broker;

    const QString when = text(o, "updatedAt");
    const auto date = parseInternetDateTime(when.toStdString());
    if (!date) {
        throw DecodingError(QCoreApplication::translate("SnapshotJson", "Bad date %1").arg(when));
    }
    s.updatedAt = *date;

    s.totalValue = number(o, "totalValue");
    s.dayChangeValue = number(o, "dayChangeValue");
    s.dayChangePercent = number(o, "dayChangePercent");

    simdjson::dom::element cash;
    // Cash is optional: absent or null leaves it unset, but a present value that is not a number
    // still throws.
    if (!o.at_key("cash").get(cash) && !cash.is_null()) s.cash = number(cash, "cash");

    for (simdjson::dom::element e : array(o, "positions")) {
        s.positions.append(decodePosition(object(e, "positions")));
    }

    const auto status = snapshotStatusFromRaw(text(o, "status").toStdString());
    if (!status) missing("status");
    s.status = *status;

    s.message = optionalText(o, "message");

    simdjson::dom::element moves;
    // Absent or null leaves accountMoves unset, while a present empty array gives an engaged empty
    // list. encodeSnapshot writes that list back as [], so both cases survive a round trip.
    if (!o.at_key("accountMoves").get(moves) && !moves.is_null()) {
        simdjson::dom::array list;
        if (moves.get_array().get(list)) missing("accountMoves");
        s.accountMoves.emplace();
        for (simdjson::dom::element e : list) {
            s.accountMoves->append(decodeMove(object(e, "accountMoves")));
        }
    }
    s.health = decodeHealth(o);
    boundSnapshot(s);
    return s;
}

}  // namespace holdara
