/*
 * Converts portfolio snapshots, their positions and per-account day moves to and from QVariantMaps
 * keyed by field name, and turns an update status into a map. The outward conversion adds values
 * derived by Position's own methods; the inward one reads back only stored fields and ignores the
 * derived keys. Absent optionals travel as invalid variants and come back as nullopt, and enums
 * travel as their raw Latin-1 names, looked up again on the way in with a fixed fallback.
 */
#include "app/snapshot_variant.h"

#include <QVariantList>

namespace holdara {

namespace {

// The invalid variant for nullopt is what textOf reads back as nullopt, so absence survives the
// round trip.
QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

// Each byte becomes one character; snapshotFromVariant turns the text back with toLatin1 before
// the lookup.
QString raw(std::string_view value) {
    return QString::fromLatin1(value.data(), qsizetype(value.size()));
}

// An invalid or null variant gives nullopt; any other value is converted with toString.
std::optional<QString> textOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

double numberOf(const QVariantMap& map, const QString& key) {
    return map.value(key).toDouble();
}

// A missing key reads as an empty string.
QString textIn(const QVariantMap& map, const QString& key) {
    return map.value(key).toString();
}

}  // namespace

// id, effectiveValue, displayAccountName, displayLabel and isCusip are computed here and are not
// read back by positionFromVariant.
QVariantMap positionToVariant(const Position& position) {
    return {
        {QStringLiteral("id"), position.id()},
        {QStringLiteral("symbol"), position.symbol},
        {QStringLiteral("name"), position.name},
        {QStringLiteral("quantity"), position.quantity},
        {QStringLiteral("lastPrice"), position.lastPrice},
        {QStringLiteral("marketValue"), position.marketValue},
        {QStringLiteral("effectiveValue"), position.effectiveValue()},
        {QStringLiteral("dayChangeValue"), position.dayChangeValue},
        {QStringLiteral("dayChangePercent"), position.dayChangePercent},
        {QStringLiteral("accountId"), optionalText(position.accountId)},
        {QStringLiteral("accountName"), optionalText(position.accountName)},
        {QStringLiteral("displayAccountName"), position.displayAccountName()},
        {QStringLiteral("displayLabel"), position.displayLabel()},
        {QStringLiteral("isCusip"), Position::isCusip(position.symbol)},
    };
}

QVariantMap snapshotToVariant(const PortfolioSnapshot& snapshot) {
    QVariantList positions;
    for (const Position& position : snapshot.positions) {
        positions.append(positionToVariant(position));
    }
    // Stays invalid when accountMoves is nullopt, so readers can tell no moves known from an empty
    // list.
    QVariant moves;
    if (snapshot.accountMoves) {
        QVariantList list;
        for (const AccountDayMove& move : *snapshot.accountMoves) {
            list.append(QVariantMap{{QStringLiteral("accountId"), move.accountId},
                                    {QStringLiteral("dayChangeValue"), move.dayChangeValue},
                                    {QStringLiteral("dayChangePercent"), move.dayChangePercent}});
        }
        moves = list;
    }
    return {
        {QStringLiteral("broker"), raw(rawValue(snapshot.broker))},
        {QStringLiteral("updatedAt"), snapshot.updatedAt},
        {QStringLiteral("totalValue"), snapshot.totalValue},
        {QStringLiteral("dayChangeValue"), snapshot.dayChangeValue},
        {QStringLiteral("dayChangePercent"), snapshot.dayChangePercent},
        {QStringLiteral("cash"), snapshot.cash ? QVariant(*snapshot.cash) : QVariant()},
        {QStringLiteral("status"), raw(rawValue(snapshot.status))},
        {QStringLiteral("message"), optionalText(snapshot.message)},
        {QStringLiteral("positions"), positions},
        {QStringLiteral("accountMoves"), moves},
    };
}

// Only stored fields are read; numbers missing from the map become 0 and missing texts become
// empty, or nullopt for the account fields.
Position positionFromVariant(const QVariantMap& map) {
    Position position;
    position.symbol = textIn(map, QStringLiteral("symbol"));
    position.name = textIn(map, QStringLiteral("name"));
    position.quantity = numberOf(map, QStringLiteral("quantity"));
    position.lastPrice = numberOf(map, QStringLiteral("lastPrice"));
    position.marketValue = numberOf(map, QStringLiteral("marketValue"));
    position.dayChangeValue = numberOf(map, QStringLiteral("dayChangeValue"));
    position.dayChangePercent = numberOf(map, QStringLiteral("dayChangePercent"));
    position.accountId = textOf(map.value(QStringLiteral("accountId")));
    position.accountName = textOf(map.value(QStringLiteral("accountName")));
    return position;
}

PortfolioSnapshot snapshotFromVariant(const QVariantMap& map) {
    PortfolioSnapshot snapshot;
    const QByteArray broker = textIn(map, QStringLiteral("broker")).toLatin1();
    // A name brokerKindFromRaw does not know, an empty one included, falls back to fidelity; an
    // unknown status falls back to empty.
    snapshot.broker = brokerKindFromRaw(broker.toStdString()).value_or(BrokerKind::fidelity);
    const QByteArray status = textIn(map, QStringLiteral("status")).toLatin1();
    snapshot.status = snapshotStatusFromRaw(status.toStdString()).value_or(SnapshotStatus::empty);
    snapshot.updatedAt = map.value(QStringLiteral("updatedAt")).toDateTime();
    snapshot.totalValue = numberOf(map, QStringLiteral("totalValue"));
    snapshot.dayChangeValue = numberOf(map, QStringLiteral("dayChangeValue"));
    snapshot.dayChangePercent = numberOf(map, QStringLiteral("dayChangePercent"));
    const QVariant cash = map.value(QStringLiteral("cash"));
    // cash is set only when the map holds a value; otherwise it stays as a default-constructed
    // snapshot has it.
    if (cash.isValid() && !cash.isNull()) snapshot.cash = cash.toDouble();
    snapshot.message = textOf(map.value(QStringLiteral("message")));
    const QVariantList positions = map.value(QStringLiteral("positions")).toList();
    snapshot.positions.reserve(positions.size());
    for (const QVariant& position : positions) {
        snapshot.positions.append(positionFromVariant(position.toMap()));
    }
    const QVariant moves = map.value(QStringLiteral("accountMoves"));
    // A present value that is not a list converts to an empty list, so accountMoves becomes empty
    // rather than nullopt.
    if (moves.isValid() && !moves.isNull()) {
        QList<AccountDayMove> list;
        for (const QVariant& item : moves.toList()) {
            const QVariantMap move = item.toMap();
            list.append({textIn(move, QStringLiteral("accountId")),
                         numberOf(move, QStringLiteral("dayChangeValue")),
                         numberOf(move, QStringLiteral("dayChangePercent"))});
        }
        snapshot.accountMoves = list;
    }
    return snapshot;
}

QVariantMap updateStatusToVariant(const AppUpdateStatus& status) {
    // The table is indexed by the kind's integer value, so its order has to follow the declaration
    // order of AppUpdateStatus::Kind: value 0 reads as "available".
    static constexpr const char* kinds[] = {"available", "failed", "idle", "checking", "upToDate"};
    QVariantMap map{{QStringLiteral("kind"), QLatin1String(kinds[int(status.kind())])},
                    {QStringLiteral("message"), status.message()}};
    // "latest" carries the payload only for an available update; other kinds have just kind and
    // message.
    if (status.kind() == AppUpdateStatus::Kind::available) {
        map.insert(QStringLiteral("latest"), status.payload());
    }
    return map;
}

}  // namespace holdara
