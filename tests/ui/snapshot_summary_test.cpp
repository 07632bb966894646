/*
 * Tests SnapshotSummary::of. It turns a PortfolioSnapshot and a DateText into what the summary
 * shows: a kind, a message, totals, an "Updated" time text and the first rows. The first test
 * fixes which status yields which kind and how many rows. The second traces row contents for a
 * twelve-position snapshot, including the fallbacks used when a position lacks a value, a percent
 * or an account name.
 */
#include "ui/snapshot_summary.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara::ui {
namespace {

// This is 09:05 UTC. Read through a UTC DateText, it gives the text "Updated 9:05 AM".
const QDateTime updated = QDateTime::fromString("2026-12-16T09:05:00Z", Qt::ISODate);

// Every position gets account id X1 and account name Brokerage, so a test can see the id replace
// the name once the name is removed.
Position position(const QString& symbol, double marketValue, double dayChangeValue) {
    Position p;
    p.symbol = symbol;
    p.marketValue = marketValue;
    p.dayChangeValue = dayChangeValue;
    p.accountId = QStringLiteral("X1");
    p.accountName = QStringLiteral("Brokerage");
    return p;
}

// Position i gets symbol S<i>, market value 100*(i+1) and a day change of 1, e.g. index 2 is S2 at
// 300. The totals stay fixed at 12345.5 and -20 whatever the rows are.
PortfolioSnapshot snapshot(SnapshotStatus status, std::optional<QString> message,
                           int positionCount = 0) {
    PortfolioSnapshot s;
    s.broker = BrokerKind::publicBroker;
    s.status = status;
    s.message = std::move(message);
    s.updatedAt = updated;
    s.totalValue = 12345.5;
    s.dayChangeValue = -20;
    for (int i = 0; i < positionCount; ++i) {
        s.positions.append(position(QStringLiteral("S%1").arg(i), 100 * (i + 1), 1));
    }
    return s;
}

TEST(SnapshotSummaryTest, WhatEachStatusShows) {
    using Kind = SnapshotSummary::Kind;
    struct Case {
        const char* name;
        PortfolioSnapshot snapshot;
        Kind kind;
        QString message;
        size_t rows;
    };
    // An error shows its message, or nothing when there is none. needsSignIn, needsSecret and
    // empty show their message and no rows, even when positions exist. An ok snapshot always gives
    // holdings, ignores its message, and caps the rows at eight, so twelve positions give 8.
    const Case cases[] = {
        {"error with message", snapshot(SnapshotStatus::error, "Server error", 3),
         Kind::errorMessage, "Server error", 0},
        {"error without message", snapshot(SnapshotStatus::error, std::nullopt, 3), Kind::nothing,
         "", 0},
        {"needs sign-in", snapshot(SnapshotStatus::needsSignIn, "Sign in"), Kind::message,
         "Sign in", 0},
        {"needs secret", snapshot(SnapshotStatus::needsSecret, "Add it"), Kind::message, "Add it",
         0},
        {"empty with rows", snapshot(SnapshotStatus::empty, "Nothing", 2), Kind::message, "Nothing",
         0},
        {"empty without message", snapshot(SnapshotStatus::empty, std::nullopt), Kind::nothing, "",
         0},
        {"ok, twelve positions", snapshot(SnapshotStatus::ok, "ignored", 12), Kind::holdings, "",
         8},
        {"ok, eight positions", snapshot(SnapshotStatus::ok, std::nullopt, 8), Kind::holdings, "",
         8},
        {"ok, three positions", snapshot(SnapshotStatus::ok, std::nullopt, 3), Kind::holdings, "",
         3},
        {"ok, none", snapshot(SnapshotStatus::ok, std::nullopt), Kind::holdings, "", 0},
    };
    const DateText dates("en_US", "UTC");
    for (const Case& c : cases) {
        const SnapshotSummary summary = SnapshotSummary::of(c.snapshot, dates);
        EXPECT_EQ(summary.kind, c.kind) << c.name;
        EXPECT_EQ(summary.message, c.message) << c.name;
        EXPECT_EQ(summary.rows.size(), c.rows) << c.name;
    }
}

TEST(SnapshotSummaryTest, HoldingsShowTotalsTimeAndTheFirstRowsInOrder) {
    PortfolioSnapshot s = snapshot(SnapshotStatus::ok, std::nullopt, 12);
    // With marketValue at 0, the row value falls back to quantity times price.
    s.positions[1].marketValue = 0;  // value from quantity x price: 4 x 52.5 = 210
    s.positions[1].quantity = 4;
    s.positions[1].lastPrice = 52.5;
    s.positions[1].dayChangeValue = 10;
    s.positions[2].dayChangePercent = 1.25;
    s.positions[3].accountName.reset();
    s.positions[4].symbol = QStringLiteral("912828YK0");
    s.positions[4].name = QStringLiteral("T 1.5% 10/31/2024");

    const SnapshotSummary summary = SnapshotSummary::of(s, DateText("en_US", "UTC"));
    EXPECT_DOUBLE_EQ(summary.totalValue, 12345.5);
    EXPECT_DOUBLE_EQ(summary.dayChangeValue, -20);
    EXPECT_EQ(summary.updatedText, QString::fromUtf8("Updated 9:05\u202fAM"));

    // Without a given percent, dayPercent is the change over the value before it. For S0 that is
    // 1/(100-1), about 1.0101%, and for S1 it is 10/(210-10) = 5%. S2's given 1.25% is used as is.
    // S3, having lost its account name, shows its id X1. Index 4 is labelled by its name,
    // shortened to "T 1.5%".
    const std::vector<SummaryRow> expected{
        {"S0", "Brokerage", 100, 1.0 / 99 * 100},
        {"S1", "Brokerage", 210, 10.0 / 200 * 100},
        {"S2", "Brokerage", 300, 1.25},
        {"S3", "X1", 400, 1.0 / 399 * 100},
        {"T 1.5%", "Brokerage", 500, 1.0 / 499 * 100},
        {"S5", "Brokerage", 600, 1.0 / 599 * 100},
        {"S6", "Brokerage", 700, 1.0 / 699 * 100},
        {"S7", "Brokerage", 800, 1.0 / 799 * 100},
    };
    // Only the first eight of the twelve positions appear, in the order they were given.
    ASSERT_EQ(summary.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(summary.rows[i].label, expected[i].label) << i;
        EXPECT_EQ(summary.rows[i].accountName, expected[i].accountName) << i;
        EXPECT_DOUBLE_EQ(summary.rows[i].value, expected[i].value) << i;
        EXPECT_DOUBLE_EQ(summary.rows[i].dayPercent, expected[i].dayPercent) << i;
    }
}

}  // namespace
}  // namespace holdara::ui
