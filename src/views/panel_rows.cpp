/*
 * Turns a snapshot into the flat list of account headings and position rows a panel shows, and
 * builds the line a screen reader speaks for each. panelRows walks the groups accountGroups
 * returns and puts each group's heading before its positions. Figures stay raw numbers in the
 * rows; spokenText formats them later through a FigureText, so masked figures are spoken as
 * hidden.
 */
#include "views/panel_rows.h"

#include <QCoreApplication>
#include <QLocale>

#include "format/money_format.h"
#include "views/account_groups.h"
#include "views/broker_texts.h"

namespace holdara::views {

namespace {

// hasChange stays false when shownAccountDayMove gives nothing, so such a heading has no change
// text and no spoken change.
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

// The last field is hasChange: a position row always carries its day percent, so even a zero
// change is spoken, as "unchanged".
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
        // rows.isEmpty() holds only before the first heading is appended, so exactly the first
        // group's heading gets firstGroup.
        rows.append(headingRow(group, snapshot, rows.isEmpty()));
        // A limited walk has already put the kept rows in the current order.
        const QList<Position> positions = maxRows ? group.positions : sort.sorted(group.positions);
        for (const Position& position : positions) rows.append(positionRow(position));
    }
    return rows;
}

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("PanelRow", text);
}

QString spokenQuantity(double quantity, const FigureText& figures) {
    if (figures.hidesAmounts()) return tr("shares hidden");
    // Only a quantity of exactly 1 takes the singular, so 0 and 2.5 both read "%1 shares".
    return (quantity == 1 ? tr("%1 share") : tr("%1 shares")).arg(figures.shareCount(quantity));
}

QString spokenChange(double change, const FigureText& figures) {
    if (figures.hidesPercents()) return tr("day change hidden");
    // The percent is given without its sign because the word carries the direction: -0.66 reads
    // "down" followed by the unsigned percent.
    if (change > 0) return tr("up %1").arg(MoneyFormat::unsignedPercent(change));
    if (change < 0) return tr("down %1").arg(MoneyFormat::unsignedPercent(change));
    return tr("unchanged");
}

}  // namespace

QString spokenText(const PanelRow& row, const FigureText& figures) {
    QStringList parts{row.label};
    if (row.kind == PanelRow::Kind::position) {
        parts << spokenQuantity(row.quantity, figures)
              << (figures.hidesAmounts() ? tr("value hidden") : figures.usd(row.value));
    }
    // A heading without a shown move says nothing about change; a position row always adds it.
    if (row.hasChange) parts << spokenChange(row.change, figures);
    return parts.join(QStringLiteral(", "));
}

}  // namespace holdara::views
