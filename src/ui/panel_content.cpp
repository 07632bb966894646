/*
 * Turns one portfolio snapshot into what a panel shows. The header texts are formatted here:
 * title, total and day change. Only when the status is ok and there are positions does it build
 * the list: for each account group, a heading row followed by its position rows. Row figures stay
 * numbers for the model to format.
 */
#include "ui/panel_content.h"

#include <QCoreApplication>
#include <QLocale>

#include "format/money_format.h"
#include "ui/account_groups.h"

namespace holdara::ui {

namespace {

// Uses the PortfolioPanelView context, so these strings are translated alongside the view's own.
QString tr(const char* text) {
    return QCoreApplication::translate("PortfolioPanelView", text);
}

PanelRow headingRow(const AccountPositionGroup& group, const PortfolioSnapshot& snapshot,
                    bool first) {
    // The account name is upper-cased using the current locale.
    PanelRow row{PanelRow::Kind::heading, group.id, QLocale().toUpper(group.name)};
    row.firstGroup = first;
    // Without a shown account move, hasChange stays false and change stays 0.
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

PanelContent panelContent(const PortfolioSnapshot& snapshot, const PositionSort& sort,
                          std::optional<int> maxRows) {
    PanelContent content;
    // Any broker other than Fidelity is titled Public.
    content.brokerTitle = snapshot.broker == BrokerKind::fidelity ? tr("Fidelity") : tr("Public");
    content.showsTotals = snapshot.status == SnapshotStatus::ok;
    content.showsList = content.showsTotals && !snapshot.positions.isEmpty();
    content.total = MoneyFormat::usd(snapshot.totalValue);
    content.dayChange = MoneyFormat::signedUsd(snapshot.dayChangeValue);
    content.dayPercent = MoneyFormat::percent(snapshot.dayChangePercent);
    content.dayChangeSign = gainSign(snapshot.dayChangeValue);
    // Set whether or not the list shows: the snapshot's own message, or a setup prompt when it has
    // none.
    content.message = snapshot.message.value_or(tr("Open Holdara to finish setup."));
    // A status other than ok, or no positions, leaves rows empty.
    if (!content.showsList) return content;

    const QList<AccountPositionGroup> groups = accountGroups(snapshot.positions, maxRows, sort);
    for (const AccountPositionGroup& group : groups) {
        // Only the first heading sees an empty list, so only it is marked firstGroup.
        content.rows.append(headingRow(group, snapshot, content.rows.isEmpty()));
        // A limited walk has already put the kept rows in the current order.
        const QList<Position> rows = maxRows ? group.positions : sort.sorted(group.positions);
        for (const Position& position : rows) content.rows.append(positionRow(position));
    }
    return content;
}

}  // namespace holdara::ui
