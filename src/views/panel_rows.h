#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "format/figure_text.h"
#include "model/portfolio_snapshot.h"
#include "views/position_sort.h"

namespace holdara::views {

// One line of a panel's list: an account heading or a position row. Figures
// stay numbers here; the model formats only the lines a view builds.
struct PanelRow {
    enum class Kind { heading, position };
    Kind kind = Kind::position;
    QString id;     // the group's key for a heading, the position's identity for a row
    QString label;  // upper-cased account name, or the position's display label
    double quantity = 0;
    double value = 0;
    double change = 0;        // row day percent, or the account's day move
    bool hasChange = false;   // false for a heading whose account did not move
    bool firstGroup = false;  // a heading with no group above it

    bool operator==(const PanelRow&) const = default;
};

// The list a panel shows for a snapshot in a sort, with at most `maxRows`
// position rows in all groups together: empty unless the snapshot is ok and
// holds positions.
QList<PanelRow> panelRows(const PortfolioSnapshot& snapshot, const PositionSort& sort,
                          std::optional<int> maxRows);

// The whole line as a screen reader reads it, in the order it is drawn:
// "AAPL, 25 shares, $4,737.50, up 0.66%". A masked figure is named hidden,
// never read as its mask.
QString spokenText(const PanelRow& row, const FigureText& figures);

}  // namespace holdara::views
