/*
 * Keeps a panel's chosen sort column and direction, and orders positions by them. tap changes the
 * choice the way the column buttons do. sorted sorts stably in ascending order by the column's
 * key, then reverses the whole list for descending, so positions with equal keys come out in
 * reverse input order.
 */
#include "views/position_sort.h"

#include <QCollator>
#include <algorithm>
#include <vector>

namespace holdara::views {

namespace {

// Change, and any column not named above, sort by the row's day percent.
double numericKey(PositionSortColumn column, const Position& position) {
    switch (column) {
        case PositionSortColumn::Quantity:
            return position.quantity;
        case PositionSortColumn::Value:
            return position.effectiveValue();
        default:
            return position.rowDayPercent();
    }
}

}  // namespace

void PositionSort::tap(PositionSortColumn tapped) {
    if (tapped == column) {
        ascending = !ascending;
        return;
    }
    column = tapped;
    // On a new column only Symbol starts ascending (A first); the number columns start descending,
    // largest first.
    ascending = tapped == PositionSortColumn::Symbol;
}

QList<Position> PositionSort::sorted(QList<Position> positions) const {
    if (column == PositionSortColumn::Symbol) {
        // The labels' collation keys, made once per label rather than per comparison.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Each entry pairs a label's key with the position's index, so the positions are reordered
        // without comparing them again.
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(size_t(positions.size()));
        for (qsizetype i = 0; i < positions.size(); ++i) {
            keys.emplace_back(collator.sortKey(positions[i].displayLabel()), i);
        }
        // Stable, so labels equal when case is ignored, such as "abc" and "ABC", keep their input
        // order.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        QList<Position> ordered;
        ordered.reserve(positions.size());
        for (const auto& key : keys) ordered.append(positions[key.second]);
        positions = std::move(ordered);
    } else {
        // The key is computed again for every comparison.
        std::stable_sort(positions.begin(), positions.end(),
                         [this](const Position& a, const Position& b) {
                             return numericKey(column, a) < numericKey(column, b);
                         });
    }
    // A full reverse: ascending 1, 2a, 2b becomes 2b, 2a, 1.
    if (!ascending) std::reverse(positions.begin(), positions.end());
    return positions;
}

}  // namespace holdara::views
