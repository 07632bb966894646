#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/account_day_move.h"
#include "model/position.h"

namespace holdara {

// One account as the broker lists it.
struct PublicAccount {
    QString id;
    std::optional<QString> type;
    std::optional<QString> brokerageType;

    bool operator==(const PublicAccount&) const = default;
};

// What one account adds to the snapshot.
struct LoadedPortfolio {
    QList<Position> positions;
    double value = 0;  // the account's reported total
    double cash = 0;
    double day = 0;  // the day change of its positions
    AccountDayMove move;
};

}  // namespace holdara
