/*
 * Maps sort columns to and from their raw strings and orders positions for a panel. tap changes
 * the column or flips the direction. sorted takes the positions by value and puts them in stable
 * ascending order: case-insensitive collation of display labels for the symbol column, otherwise a
 * numeric key. For descending it then reverses the whole list. rawNames is indexed by the enum's
 * integer value, so its order must match the enum.
 */
#include "ui/position_sort.h"

#include <QCollator>
#include <algorithm>
#include <vector>

namespace holdara::ui {

namespace {

// Indexed by int(PositionSortColumn), so this order must stay symbol, quantity, value, change.
constexpr const char* rawNames[] = {"symbol", "quantity", "value", "change"};

double numericKey(PositionSortColumn column, const Position& position) {
    switch (column) {
        case PositionSortColumn::quantity:
            return position.quantity;
        case PositionSortColumn::value:
            return position.effectiveValue();
        // Only the change column reaches here, because sorted handles symbol on its own path.
        default:
            return position.rowDayPercent();
    }
}

}  // namespace

QString rawValue(PositionSortColumn column) {
    return QLatin1String(rawNames[int(column)]);
}

// A linear scan over every column; an unknown string such as "price" gives nullopt.
std::optional<PositionSortColumn> sortColumnFromRaw(const QString& raw) {
    for (PositionSortColumn column : allSortColumns) {
        if (rawValue(column) == raw) return column;
    }
    return std::nullopt;
}

void PositionSort::tap(PositionSortColumn tapped) {
    if (tapped == column) {
        ascending = !ascending;
        return;
    }
    column = tapped;
    // Example: from value descending, tapping symbol gives symbol ascending and tapping quantity
    // gives quantity descending; tapping quantity again then gives quantity ascending.
    ascending = tapped == PositionSortColumn::symbol;
}

QList<Position> PositionSort::sorted(QList<Position> positions) const {
    if (column == PositionSortColumn::symbol) {
        // The labels' collation keys, made once per label rather than per comparison.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Each key is paired with its position's index, so the positions can be gathered in key
        // order afterwards, and equal labels keep their input order.
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(size_t(positions.size()));
        for (qsizetype i = 0; i < positions.size(); ++i) {
            keys.emplace_back(collator.sortKey(positions[i].displayLabel()), i);
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        QList<Position> ordered;
        ordered.reserve(positions.size());
        for (const auto& key : keys) ordered.append(positions[key.second]);
        positions = std::move(ordered);
    } else {
        std::stable_sort(positions.begin(), positions.end(),
                         [this](const Position& a, const Position& b) {
                             // The keys are computed again on every comparison; equal keys keep
                             // their input order.
                             return numericKey(column, a) < numericKey(column, b);
                         });
    }
    // Reversing the stable ascending result also reverses ties: two equal values that came out a,
    // b ascending come out b, a descending.
    if (!ascending) std::reverse(positions.begin(), positions.end());
    return positions;
}

}  // namespace holdara::ui
