/*
 * Checks PortfolioPanelModel, the list model behind the panel's QML view. It takes a snapshot as a
 * QVariantMap, exposes heading and position rows through roles, re-sorts on tapSort and limits
 * rows through setMaxRows. labels flattens the rows into strings, marking headings with #, so each
 * case can compare a whole view at once.
 */
#include "ui/portfolio_panel_model.h"

#include <gtest/gtest.h>

#include "app/snapshot_variant.h"
#include "format/money_format.h"
#include "panel_positions.h"
#include "support/qt_printers.h"

namespace holdara::ui {
namespace {

using test::position;

// Three positions share one account and one is in Other. Their values, quantities and symbols
// order differently, so each sort column gives a distinct order.
QVariantMap snapshotMap() {
    PortfolioSnapshot s;
    s.status = SnapshotStatus::ok;
    s.positions = {position("CCC", 30, 1), position("aaa", 10, 3), position("BBB", 20, 2),
                   position("ZZZ", 5, 9, "Other")};
    return snapshotToVariant(s);
}

QStringList labels(const PortfolioPanelModel& model) {
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex index = model.index(i);
        const bool heading = model.data(index, PortfolioPanelModel::HeadingRole).toBool();
        out.append((heading ? QStringLiteral("#") : QString()) +
                   model.data(index, PortfolioPanelModel::LabelRole).toString());
    }
    return out;
}

// The sort buttons as a user taps them, from a new panel (value, descending).
TEST(PortfolioPanelModelTest, TappingReordersRows) {
    const struct {
        const char* tap;
        const char* column;
        bool ascending;
        QStringList rows;
    } steps[] = {
        {nullptr, "value", false, {"#A1", "CCC", "BBB", "aaa", "#OTHER", "ZZZ"}},
        {"quantity", "quantity", false, {"#A1", "aaa", "BBB", "CCC", "#OTHER", "ZZZ"}},
        {"quantity", "quantity", true, {"#A1", "CCC", "BBB", "aaa", "#OTHER", "ZZZ"}},
        {"symbol", "symbol", true, {"#A1", "aaa", "BBB", "CCC", "#OTHER", "ZZZ"}},
        {"nonsense", "symbol", true, {"#A1", "aaa", "BBB", "CCC", "#OTHER", "ZZZ"}},
    };
    PortfolioPanelModel model;
    model.setSnapshot(snapshotMap());
    // A re-sort keeps the lines' places and refreshes every line's figures.
    int changes = 0;
    // Only dataChanged signals spanning the first to the last row count. The unknown column name
    // in the last step must emit none.
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         if (first.row() == 0 && last.row() == model.rowCount() - 1) ++changes;
                     });
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    int expectedChanges = 0;
    // Positions are sorted within each account while headings keep their place. A first tap on a
    // new column gives descending, except for symbol, which starts ascending. A repeated tap on
    // the same column flips the direction.
    for (const auto& step : steps) {
        if (step.tap) {
            model.tapSort(QString::fromUtf8(step.tap));
            if (QString::fromUtf8(step.tap) != QLatin1String("nonsense")) ++expectedChanges;
        }
        EXPECT_EQ(model.sortColumn(), step.column);
        EXPECT_EQ(model.sortAscending(), step.ascending);
        EXPECT_EQ(labels(model), step.rows) << (step.tap ? step.tap : "start");
    }
    EXPECT_EQ(changes, expectedChanges);
    EXPECT_EQ(resets, 0);
}

TEST(PortfolioPanelModelTest, RowLimitFromQml) {
    const struct {
        QVariant maxRows;
        int rows;
    } cases[] = {
        {QVariant(), 6},  {QVariant::fromValue(nullptr), 6},
        {QVariant(0), 0}, {QVariant(2.0), 3},  // QML numbers arrive as doubles
        {QVariant(3), 4},                      // the first account takes all three
    };
    // The limit counts position rows only: 2 gives a heading and two positions, and 3 fills the
    // first account and leaves Other out. No limit, or a null value, shows all six rows.
    for (const auto& c : cases) {
        PortfolioPanelModel model;
        model.setSnapshot(snapshotMap());
        model.setMaxRows(c.maxRows);
        EXPECT_EQ(model.rowCount(), c.rows) << c.maxRows.toString().toStdString();
        EXPECT_TRUE(model.showsList());
    }
}

TEST(PortfolioPanelModelTest, NewSnapshotRebuildsKeepingTheSort) {
    PortfolioPanelModel model;
    model.setSnapshot(snapshotMap());
    model.tapSort(QStringLiteral("symbol"));
    PortfolioSnapshot next;
    next.status = SnapshotStatus::ok;
    next.positions = {position("b", 1), position("A", 2)};
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    model.setSnapshot(snapshotToVariant(next));
    EXPECT_EQ(resets, 1);  // fewer lines: the view rebuilds them
    EXPECT_EQ(labels(model), (QStringList{"#A1", "A", "b"}));
    // Figures are formatted for the lines the view asks for.
    const auto text = [&model](int row, int role) { return model.data(model.index(row), role); };
    EXPECT_EQ(text(0, PortfolioPanelModel::ChangeRole), QString());  // no account move
    EXPECT_EQ(text(1, PortfolioPanelModel::ValueRole), MoneyFormat::usd(2));
    EXPECT_EQ(text(1, PortfolioPanelModel::QuantityRole), MoneyFormat::shareCount(1));
    // With no day change given, the percent shows as 0 and the sign is 0.
    EXPECT_EQ(text(1, PortfolioPanelModel::ChangeRole), MoneyFormat::percent(0));
    EXPECT_EQ(text(1, PortfolioPanelModel::ChangeSignRole), 0);
    // An empty map is treated like an empty snapshot: no rows, no list, and the setup message.
    model.setSnapshot({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.showsList());
    EXPECT_EQ(model.message(), "Open Holdara to finish setup.");
}

}  // namespace
}  // namespace holdara::ui
