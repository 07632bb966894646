#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/portfolio_snapshot.h"
#include "ui/position_sort.h"

namespace holdara::ui {

// One line of a panel's list: an account heading or a position row. Figures
// stay numbers here; the view formats only the lines it builds.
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

// Everything a panel shows for one snapshot, its sort and its row limit.
struct PanelContent {
    QString brokerTitle;
    bool showsTotals = false;  // status ok: the total and day change in the header
    bool showsList = false;    // status ok with positions: column header and rows
    QString total;
    QString dayChange;
    QString dayPercent;
    int dayChangeSign = 0;
    QString message;  // shown instead of the list
    QList<PanelRow> rows;
};

PanelContent panelContent(const PortfolioSnapshot& snapshot, const PositionSort& sort,
                          std::optional<int> maxRows);

}  // namespace holdara::ui
