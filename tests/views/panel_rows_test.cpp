/*
 * Tests panelRows, which turns a snapshot into heading and position rows, and spokenText, which
 * reads one row aloud through a FigureText privacy level. Cases cover which snapshot states yield
 * rows and how positions group under upper-cased account headings with derived values and
 * percents. They also cover how a row limit counts only position rows, and how masked figures
 * become spoken words.
 */
#include "views/panel_rows.h"

#include <gtest/gtest.h>

#include "panel_positions.h"
#include "support/qt_printers.h"

namespace holdara::views {
namespace {

using test::position;

// Total and day change are fixed figures; only status, positions and message vary between cases.
PortfolioSnapshot snapshotWith(SnapshotStatus status, QList<Position> positions,
                               std::optional<QString> message = std::nullopt) {
    PortfolioSnapshot s;
    s.broker = BrokerKind::publicBroker;
    s.status = status;
    s.positions = std::move(positions);
    s.message = std::move(message);
    s.totalValue = 1234.5;
    s.dayChangeValue = -22;
    return s;
}

TEST(PanelRowsTest, OnlyAnOkSnapshotWithPositionsHasRows) {
    const QList<Position> some = {position("AAPL", 100)};
    // One position in an ok snapshot gives two rows, its account heading and itself; any other
    // status, or no positions, gives none.
    const struct {
        const char* name;
        PortfolioSnapshot snapshot;
        qsizetype rows;
    } cases[] = {
        {"ok with positions", snapshotWith(SnapshotStatus::ok, some), 2},
        {"ok without positions", snapshotWith(SnapshotStatus::ok, {}), 0},
        {"error with positions", snapshotWith(SnapshotStatus::error, some, "Timed out"), 0},
        {"needs secret", snapshotWith(SnapshotStatus::needsSecret, {}, "Add it"), 0},
        {"empty with positions", snapshotWith(SnapshotStatus::empty, some), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panelRows(c.snapshot, {}, std::nullopt).size(), c.rows) << c.name;
    }
}

TEST(PanelRowsTest, RowsUnderUpperCasedHeadings) {
    // With no account id and zero market value, this bond sits under the generic "Account" heading
    // and is valued from lastPrice: 2 × 500 = 1,000.
    Position bond = position("912828XG0", 0, 2, std::nullopt);
    bond.name = QStringLiteral("ACME 5.25% 2031");
    bond.lastPrice = 500;      // valued at 2 x 500
    bond.dayChangeValue = 10;  // derived percent: 10 / 990 x 100
    Position flat = position("FLAT", 100, 1, "R1", "Roth");
    flat.dayChangeValue = 100;  // derived base is zero: shows 0
    PortfolioSnapshot s = snapshotWith(SnapshotStatus::ok, {flat, bond});
    s.accountMoves = QList<AccountDayMove>{{"R1", 0, 0.25}};

    // The account-less group comes first here, with its position's percent 10 / (1,000 − 10) × 100
    // ≈ 1.01; the R1 heading shows its name "Roth" upper-cased and takes its 0.25 day move from
    // accountMoves.
    const QList<PanelRow> rows = panelRows(s, {}, std::nullopt);
    using K = PanelRow::Kind;
    const QList<PanelRow> expected = {
        {K::heading, "Account", "ACCOUNT", 0, 0, 0, false, true},
        {K::position, "|912828XG0", "ACME 5.25%", 2, 1000, 10.0 / 990 * 100, true},
        {K::heading, "R1", "ROTH", 0, 0, 0.25, true, false},
        {K::position, "R1|FLAT", "FLAT", 1, 100, 0, true},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[i], expected[i]) << i << " " << rows[i].label.toStdString();
    }
}

TEST(PanelRowsTest, RowLimitCountsPositionRowsOnly) {
    QList<Position> list;
    for (const char* symbol : {"A", "B", "C", "D", "E", "F"}) list.append(position(symbol, 10));
    list.append(position("Y", 5, 1, "other"));
    const PortfolioSnapshot s = snapshotWith(SnapshotStatus::ok, list);
    // Six positions in A1 and one in "other": a limit of 4 gives 4 positions plus the A1 heading,
    // 5 rows; 6 gives 7; 7 reaches the second account, 7 positions plus 2 headings, 9, as with no
    // limit; 0 or a negative limit gives none.
    const struct {
        std::optional<int> limit;
        qsizetype rows;
    } cases[] = {{0, 0}, {-1, 0}, {4, 5}, {6, 7}, {7, 9}, {std::nullopt, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(panelRows(s, {}, c.limit).size(), c.rows) << c.limit.value_or(99);
    }
}

TEST(PanelRowsTest, SpokenTextReadsTheWholeLineWithMasksApplied) {
    using K = PanelRow::Kind;
    const PanelRow aapl{K::position, "A1|AAPL", "AAPL", 25, 4737.5, 0.66, true};
    const PanelRow one{K::position, "A1|VTI", "VTI", 1, 250, -1.234, true};
    const PanelRow fraction{K::position, "A1|FZROX", "FZROX", 2.5, 40, 0, true};
    const PanelRow roth{K::heading, "R1", "ROTH", 0, 0, 0.25, true};
    const PanelRow still{K::heading, "R2", "BROKERAGE", 0, 0, 0, false};
    // Quantity 1 reads "share", a zero percent reads "unchanged", and -1.234 rounds to "down
    // 1.23%". Masked figures are spoken as "hidden" words, never as the mask, and a heading with
    // no move speaks only its label.
    const struct {
        PanelRow row;
        PrivacyMode privacy;
        const char* spoken;
    } cases[] = {
        {aapl, PrivacyMode::off, "AAPL, 25 shares, $4,737.50, up 0.66%"},
        {one, PrivacyMode::off, "VTI, 1 share, $250.00, down 1.23%"},
        {fraction, PrivacyMode::off, "FZROX, 2.5 shares, $40.00, unchanged"},
        {aapl, PrivacyMode::amounts, "AAPL, shares hidden, value hidden, up 0.66%"},
        {aapl, PrivacyMode::all, "AAPL, shares hidden, value hidden, day change hidden"},
        {roth, PrivacyMode::off, "ROTH, up 0.25%"},
        {still, PrivacyMode::all, "BROKERAGE"},
    };
    for (const auto& c : cases) {
        const QString spoken = spokenText(c.row, FigureText(c.privacy));
        EXPECT_EQ(spoken, QString::fromUtf8(c.spoken)) << c.spoken;
        EXPECT_FALSE(spoken.contains(FigureText::mask())) << c.spoken;
    }
}

}  // namespace
}  // namespace holdara::views
