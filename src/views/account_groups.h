#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/account_day_move.h"
#include "model/position.h"
#include "views/position_sort.h"

namespace holdara::views {

// One account's block in a panel's list.
struct AccountPositionGroup {
    QString id;
    QString name;
    QList<Position> positions;

    bool operator==(const AccountPositionGroup&) const = default;
};

// The account identifier when present (even empty), else the display account name.
QString groupingKey(const Position& position);

// Groups by account, largest total value first. With a limit, only the first
// `limit` rows in the current order are kept, walking the groups in order.
QList<AccountPositionGroup> accountGroups(const QList<Position>& positions,
                                          std::optional<int> limit, const PositionSort& sort);

// The group's day move: the first move of that account, and only when it moved.
std::optional<AccountDayMove> shownAccountDayMove(const std::optional<QList<AccountDayMove>>& moves,
                                                  const QString& groupId);

}  // namespace holdara::views
