/*
 * Builds test positions that hold just the fields the panel reads, and lists a position list's
 * symbols for order checks.
 */
#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "model/position.h"
#include "views/account_groups.h"

namespace holdara::views::test {

// A position with what the panel reads; absent account texts unless given.
inline Position position(const char* symbol, double marketValue, double quantity = 1,
                         std::optional<QString> accountId = QStringLiteral("A1"),
                         std::optional<QString> accountName = std::nullopt) {
    // Name copies the symbol, so a row's label is the symbol unless a test sets name; passing
    // std::nullopt as account id leaves the position outside any account.
    Position p;
    p.symbol = QString::fromUtf8(symbol);
    p.name = p.symbol;
    p.marketValue = marketValue;
    p.quantity = quantity;
    p.accountId = std::move(accountId);
    p.accountName = std::move(accountName);
    return p;
}

inline QStringList symbols(const QList<Position>& positions) {
    QStringList out;
    for (const Position& p : positions) out.append(p.symbol);
    return out;
}

}  // namespace holdara::views::test
