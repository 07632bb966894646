#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>

#include "model/position.h"

namespace holdara::views {

namespace SortColumns {
Q_NAMESPACE
QML_NAMED_ELEMENT(SortColumn)

// The four columns of a panel's list, each of which sorts it.
enum class PositionSortColumn { Symbol, Quantity, Value, Change };
Q_ENUM_NS(PositionSortColumn)
}  // namespace SortColumns

using PositionSortColumn = SortColumns::PositionSortColumn;

// The order a panel shows its rows in; lives as long as the panel.
struct PositionSort {
    PositionSortColumn column = PositionSortColumn::Value;
    bool ascending = false;

    // A new column starts names from A and numbers from the largest; the
    // current column flips its direction.
    void tap(PositionSortColumn tapped);

    // Stable ascending by the column's key; descending is its exact reverse.
    QList<Position> sorted(QList<Position> positions) const;

    bool operator==(const PositionSort&) const = default;
};

}  // namespace holdara::views
