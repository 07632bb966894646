#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <string>

#include "model/position.h"

namespace holdara {

// What counts as a real holding on the broker's pages, and how the same
// holding seen several times collapses into one.
struct FidelityHoldingRules {
    // Upper-case words of the broker's pages that are never tickers.
    static bool isRejectedSymbol(QStringView text);

    // `text` is already upper-cased by the caller.
    static bool isTicker(QStringView text);
    static bool isAccountNumber(QStringView text);
    static bool looksLikeAccountNumber(double x);
    static bool pricesAgree(double last, double quantity, double value);
    static bool quantityMatchesSymbolDigits(QStringView symbol, double quantity);
    static bool isPlausibleHolding(const Position& position);

    // The plausible positions, one per holding; in no defined order.
    static QList<Position> mergeDuplicates(const QList<Position>& positions);
    // `group` holds duplicates of one holding; one position per account.
    static QList<Position> collapseGroup(const QList<Position>& group);
    static Position pickBest(const QList<Position>& list);

    // Symbol, "|", quantity with four decimals (point separator, whatever the locale).
    static QString duplicateKey(const Position& position);
    static int score(const Position& position);
};

}  // namespace holdara
