/*
 * Checks panelContent, which turns a PortfolioSnapshot into what the panel shows: whether totals
 * and the position list appear, a status message, formatted totals, and a flat list of heading and
 * position rows. snapshotWith builds a Public snapshot with fixed totals, so only the status,
 * positions and message vary between cases.
 */
#include "ui/panel_content.h"

#include <gtest/gtest.h>

#include "format/money_format.h"
#include "panel_positions.h"
#include "support/qt_printers.h"

namespace holdara::ui {
namespace {

using test::position;

PortfolioSnapshot snapshotWith(SnapshotStatus status, QList<Position> positions,
                               std::optional<QString> message = std::nullopt) {
    PortfolioSnapshot s;
    s.broker = BrokerKind::publicBroker;
    s.status = status;
    s.positions = std::move(positions);
    s.message = std::move(message);
    // Fixed totals let every case expect the same formatted total and a day-change sign of -1 from
    // the negative change.
    s.totalValue = 1234.5;
    s.dayChangeValue = -22;
    return s;
}

TEST(PanelContentTest, WhatTheStatusShows) {
    const QList<Position> some = {position("AAPL", 100)};
    const struct {
        const char* name;
        PortfolioSnapshot snapshot;
        bool totals;
        bool list;
        QString message;
    } cases[] = {
        {"ok with positions", snapshotWith(SnapshotStatus::ok, some), true, true,
         "Open Holdara to finish setup."},
        {"ok without positions", snapshotWith(SnapshotStatus::ok, {}), true, false,
         "Open Holdara to finish setup."},
        {"error with positions", snapshotWith(SnapshotStatus::error, some, "Timed out"), false,
         false, "Timed out"},
        {"needs secret", snapshotWith(SnapshotStatus::needsSecret, {}, "Add it"), false, false,
         "Add it"},
        {"empty, no message", snapshotWith(SnapshotStatus::empty, {}), false, false,
         "Open Holdara to finish setup."},
    };
    for (const auto& c : cases) {
        // Only an ok status shows totals, and the list also needs positions. An error keeps its
        // message even when positions exist. When no message is given, the setup hint is shown.
        const PanelContent content = panelContent(c.snapshot, {}, std::nullopt);
        EXPECT_EQ(content.brokerTitle, "Public") << c.name;
        EXPECT_EQ(content.showsTotals, c.totals) << c.name;
        EXPECT_EQ(content.showsList, c.list) << c.name;
        EXPECT_EQ(content.message, c.message) << c.name;
        EXPECT_EQ(content.rows.isEmpty(), !c.list) << c.name;
        EXPECT_EQ(content.total, MoneyFormat::usd(1234.5)) << c.name;
        EXPECT_EQ(content.dayChangeSign, -1) << c.name;
    }
}

TEST(PanelContentTest, RowsUnderUpperCasedHeadings) {
    Position bond = position("912828XG0", 0, 2, std::nullopt);
    bond.name = QStringLiteral("ACME 5.25% 2031");
    bond.lastPrice = 500;      // valued at 2 x 500
    bond.dayChangeValue = 10;  // derived percent: 10 / 990 x 100
    Position flat = position("FLAT", 100, 1, "R1", "Roth");
    flat.dayChangeValue = 100;  // derived base is zero: shows 0
    PortfolioSnapshot s = snapshotWith(SnapshotStatus::ok, {flat, bond});
    s.accountMoves = QList<AccountDayMove>{{"R1", 0, 0.25}};

    const PanelContent content = panelContent(s, {}, std::nullopt);
    using K = PanelRow::Kind;
    // Here the positions without an account come first, under an Account heading, even though FLAT
    // precedes the bond in the snapshot. The bond's label is shortened to ACME 5.25%, and its
    // percent uses a base of 1000 - 10 = 990. The Roth heading carries its account move of 0.25.
    const QList<PanelRow> expected = {
        {K::heading, "Account", "ACCOUNT", 0, 0, 0, false, true},
        {K::position, "|912828XG0", "ACME 5.25%", 2, 1000, 10.0 / 990 * 100, true},
        {K::heading, "R1", "ROTH", 0, 0, 0.25, true, false},
        {K::position, "R1|FLAT", "FLAT", 1, 100, 0, true},
    };
    ASSERT_EQ(content.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(content.rows[i], expected[i]) << i << " " << content.rows[i].label.toStdString();
    }
}

TEST(PanelContentTest, RowLimitCountsPositionRowsOnly) {
    QList<Position> list;
    // Six positions in the default account and one in another account give at most 9 rows: two
    // headings and seven positions.
    for (const char* symbol : {"A", "B", "C", "D", "E", "F"}) list.append(position(symbol, 10));
    list.append(position("Y", 5, 1, "other"));
    const PortfolioSnapshot s = snapshotWith(SnapshotStatus::ok, list);
    const struct {
        std::optional<int> limit;
        qsizetype rows;
    } cases[] = {{0, 0}, {-1, 0}, {4, 5}, {6, 7}, {7, 9}, {std::nullopt, 9}};
    // A limit of 4 gives a heading plus four positions, and 7 reaches the second account, adding
    // its heading. A limit of 0 or less leaves no rows at all, headings included.
    for (const auto& c : cases) {
        const PanelContent content = panelContent(s, {}, c.limit);
        EXPECT_TRUE(content.showsList);  // the column header stays even with no rows
        EXPECT_EQ(content.rows.size(), c.rows) << c.limit.value_or(99);
    }
}

}  // namespace
}  // namespace holdara::ui
