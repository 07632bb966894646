#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/account_day_move.h"
#include "model/position.h"
#include "ui/position_sort.h"

namespace holdara::ui {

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

// 1 above zero, -1 below, 0 for zero and NaN: picks green, red or the secondary colour.
int gainSign(double value);

}  // namespace holdara::ui
