#include "views/panel_rows.h"

#include <QLocale>

#include "views/account_groups.h"
#include "views/broker_texts.h"

namespace holdara::views {

namespace {

PanelRow headingRow(const AccountPositionGroup& group, const PortfolioSnapshot& snapshot,
                    bool first) {
    PanelRow row{PanelRow::Kind::heading, group.id, QLocale().toUpper(group.name)};
    row.firstGroup = first;
    if (const auto move = shownAccountDayMove(snapshot.accountMoves, group.id)) {
        row.change = move->dayChangePercent;
        row.hasChange = true;
    }
    return row;
}

PanelRow positionRow(const Position& position) {
    return {PanelRow::Kind::position,
            position.id(),
            position.displayLabel(),
            position.quantity,
            position.effectiveValue(),
            position.rowDayPercent(),
            true};
}

}  // namespace

QList<PanelRow> panelRows(const PortfolioSnapshot& snapshot, const PositionSort& sort,
                          std::optional<int> maxRows) {
    QList<PanelRow> rows;
    if (!showsList(snapshot)) return rows;
    for (const AccountPositionGroup& group : accountGroups(snapshot.positions, maxRows, sort)) {
        rows.append(headingRow(group, snapshot, rows.isEmpty()));
        // A limited walk has already put the kept rows in the current order.
        const QList<Position> positions = maxRows ? group.positions : sort.sorted(group.positions);
        for (const Position& position : positions) rows.append(positionRow(position));
    }
    return rows;
}

}  // namespace holdara::views
