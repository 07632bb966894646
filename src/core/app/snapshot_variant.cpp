#include "app/snapshot_variant.h"

#include <QVariantList>

namespace holdara {

namespace {

QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

QString raw(std::string_view value) {
    return QString::fromLatin1(value.data(), qsizetype(value.size()));
}

}  // namespace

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

QVariantMap updateStatusToVariant(const AppUpdateStatus& status) {
    static constexpr const char* kinds[] = {"available", "failed", "idle", "checking", "upToDate"};
    QVariantMap map{{QStringLiteral("kind"), QLatin1String(kinds[int(status.kind())])},
                    {QStringLiteral("message"), status.message()}};
    if (status.kind() == AppUpdateStatus::Kind::available) {
        map.insert(QStringLiteral("latest"), status.payload());
    }
    return map;
}

}  // namespace holdara
