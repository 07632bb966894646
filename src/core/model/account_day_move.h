#pragma once

#include <QString>

namespace holdara {

// The day change of one whole account.
struct AccountDayMove {
    QString accountId;
    double dayChangeValue = 0;
    double dayChangePercent = 0;

    bool operator==(const AccountDayMove&) const = default;
};

}  // namespace holdara
