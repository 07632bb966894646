/*
 * Checks cleanedFidelitySnapshot, which returns a Fidelity snapshot with its rows reordered and
 * its total and day change recomputed from those rows. A table of cases covers three things: the
 * total rising to the row sum, a day-change sum that sets the percentage, and statuses that bypass
 * cleanup. A second case checks ordering by effective value. Snapshots come from the shared row
 * and snapshotOf helpers.
 */
#include "fidelity/fidelity_cleanup.h"

#include <gtest/gtest.h>

#include "support/sample_snapshots.h"

namespace holdara {
namespace {

using test::row;
using test::snapshotOf;

TEST(CleanedFidelityTest, TotalsAndDayChangeFollowTheKeptRows) {
    struct Case {
        const char* name;
        QList<Position> rows;
        double total, dayValue, dayPercent;
        SnapshotStatus status;
        double expectTotal, expectDayValue, expectDayPercent;
    };
    // Worked sums: rows of 10 x 100 and 4 x 50 make 1200, so a stated total of 1000 rises to 1200
    // while 1500 stays. In the fourth case the row day changes 10 and 2 make 12, and the rows make
    // 1000 + 4.24 x 50 = 1212, so the percentage becomes 12 / (1212 - 12) x 100 = 1.
    const Case cases[] = {
        {"rows above the total",
         {row("AAPL", 10, 100), row("MSFT", 4, 50)},
         1000,
         0,
         0,
         SnapshotStatus::ok,
         1200,
         0,
         0},
        {"total above the rows",
         {row("AAPL", 10, 100), row("MSFT", 4, 50)},
         1500,
         0,
         0,
         SnapshotStatus::ok,
         1500,
         0,
         0},
        {"day sum zero keeps the own day change",
         {row("AAPL", 10, 100, 5), row("MSFT", 4, 50, -5)},
         1200,
         33,
         2.5,
         SnapshotStatus::ok,
         1200,
         33,
         2.5},
        {"day sum sets the percentage",
         {row("AAPL", 10, 100, 10), row("MSFT", 4.24, 50, 2)},
         0,
         7,
         9,
         SnapshotStatus::ok,
         1212,
         12,
         1},
        {"needs sign-in passes unchanged",
         {row("Z12345678", 5, 10)},
         3,
         1,
         1,
         SnapshotStatus::needsSignIn,
         3,
         1,
         1},
        {"empty passes unchanged",
         {row("Z12345678", 5, 10)},
         3,
         1,
         1,
         SnapshotStatus::empty,
         3,
         1,
         1},
    };
    for (const Case& c : cases) {
        PortfolioSnapshot input = snapshotOf(BrokerKind::fidelity, c.rows, c.total, c.status);
        input.dayChangeValue = c.dayValue;
        input.dayChangePercent = c.dayPercent;
        const PortfolioSnapshot cleaned = cleanedFidelitySnapshot(input);
        EXPECT_DOUBLE_EQ(cleaned.totalValue, c.expectTotal) << c.name;
        EXPECT_DOUBLE_EQ(cleaned.dayChangeValue, c.expectDayValue) << c.name;
        EXPECT_DOUBLE_EQ(cleaned.dayChangePercent, c.expectDayPercent) << c.name;
        EXPECT_EQ(cleaned.status, c.status) << c.name;
        // For needsSignIn and empty, the whole snapshot, rows included, must come back equal to
        // the input, not only the checked figures.
        if (c.status != SnapshotStatus::ok) {
            EXPECT_EQ(cleaned, input) << c.name;
        }
    }
}

TEST(CleanedFidelityTest, RowsAreSortedByEffectiveValueKeepingTies) {
    // VTI has no market value, so its effective value comes from quantity times price: it ties
    // MSFT at 300, and AAPL ties QQQ at 100.
    Position priced = row("VTI", 10, 30);
    priced.marketValue = 0;  // counts as 10 x 30
    const PortfolioSnapshot cleaned = cleanedFidelitySnapshot(
        snapshotOf(BrokerKind::fidelity,
                   {row("AAPL", 1, 100), priced, row("MSFT", 2, 150), row("QQQ", 1, 100)}, 0));
    QStringList order;
    for (const Position& p : cleaned.positions) order << p.symbol;
    // Ties keep their input order, with VTI before MSFT and AAPL before QQQ.
    EXPECT_EQ(order, QStringList({"VTI", "MSFT", "AAPL", "QQQ"}));
    // The input total is 0, so the result is the 800 summed from effective values.
    EXPECT_DOUBLE_EQ(cleaned.totalValue, 300 + 300 + 100 + 100);
}

}  // namespace
}  // namespace holdara
