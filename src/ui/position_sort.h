#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/position.h"

namespace holdara::ui {

enum class PositionSortColumn { symbol, quantity, value, change };

inline constexpr PositionSortColumn allSortColumns[] = {
    PositionSortColumn::symbol, PositionSortColumn::quantity, PositionSortColumn::value,
    PositionSortColumn::change};

QString rawValue(PositionSortColumn column);
std::optional<PositionSortColumn> sortColumnFromRaw(const QString& raw);

// The order a panel shows its rows in; lives as long as the panel.
struct PositionSort {
    PositionSortColumn column = PositionSortColumn::value;
    bool ascending = false;

    // A new column starts names from A and numbers from the largest; the
    // current column flips its direction.
    void tap(PositionSortColumn tapped);

    // Stable ascending by the column's key; descending is its exact reverse.
    QList<Position> sorted(QList<Position> positions) const;

    bool operator==(const PositionSort&) const = default;
};

}  // namespace holdara::ui
