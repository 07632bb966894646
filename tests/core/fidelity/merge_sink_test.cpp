/*
 * Checks that MergeSink, fed FidelityRows directly, ends with the same merged holdings, accounts
 * and taken count as a second path. That path turns the rows into Positions through
 * PositionListSink and adds each one to a FidelityHoldingMerge. A table of row sets covers
 * repeated symbols in mixed case, descriptions that echo the symbol, non-ASCII symbols and
 * accounts, odd symbol lengths and implausible rows. A second test pins which of several equal
 * rows survives.
 */
#include "fidelity/merge_sink.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara {
namespace {

// Builds a row whose market value is always quantity times last price; for example, 10 shares at
// 190 give 1900. Account, day change and description are optional.
FidelityRow row(std::string_view symbol, double quantity, double lastPrice,
                std::optional<std::string_view> account = std::nullopt, double dayChange = 0,
                std::optional<std::string_view> description = std::nullopt) {
    FidelityRow r;
    r.symbol = symbol;
    r.quantity = quantity;
    r.lastPrice = lastPrice;
    r.marketValue = quantity * lastPrice;
    r.dayChangeValue = dayChange;
    r.description = description;
    r.account = account;
    return r;
}

// The merge the sink leaves must be the one every plausible row's position,
// added in turn, leaves.
void expectSameAsAddingPositions(const std::vector<FidelityRow>& rows) {
    FidelityHoldingMerge viaSink;
    TextCache texts;
    MergeSink sink(viaSink, texts);
    FidelityHoldingMerge viaPositions;
    QList<Position> positions;
    PositionListSink list(positions);
    // Both sinks see the same rows in the same order, so any difference in results comes from the
    // two merge paths alone.
    for (const FidelityRow& r : rows) {
        sink.take(r);
        list.take(r);
    }
    for (const Position& p : positions) viaPositions.add(p, true);
    // The taken counts must match too, so the sink must take exactly the rows the position list
    // takes.
    EXPECT_EQ(sink.taken(), list.taken());
    EXPECT_EQ(viaSink.result(), viaPositions.result());
    EXPECT_EQ(viaSink.accounts(), viaPositions.accounts());
}

TEST(MergeSink, endsAsAddingEachPlausiblePosition) {
    const struct {
        const char* what;
        std::vector<FidelityRow> rows;
    } cases[] = {
        {"repeats win only with a higher score",
         {row("aapl", 10, 190, "X1"), row("AAPL", 10, 190, "X1", 5), row("AAPL", 10, 190, "X1", 6),
          row("AAPL", 10, 190, "X2"), row("AAPL", 10, 190), row("AAPL", 10.00004, 190, "X1", 7)}},
        {"a description spelling the upper-cased symbol is no name of its own",
         {row("vti", 3, 250, "X1", 0, "VTI"), row("VTI", 3, 250, "X1", 0, "vti"),
          row("VTI", 3, 250, "X1", 0, "VTI")}},
        {"symbols outside plain ASCII go by the whole rule",
         {row("\xC5\xBFpy", 4, 500, "X1"), row("SPY", 4, 500, "X1", 2), row("AAPL\xC2\xA0", 1, 10),
          row("AAPL", 1, 10, "X1"), row("\xC3\x84PPL", 1, 10)}},
        {"symbols no ticker is as long or short as",
         {row("A", 1, 10), row("ABCDEFGHIJK", 1, 10), row("ABCDEFGHIJ", 1, 10), row("", 1, 10)}},
        {"implausible rows are not taken",
         {row("TOTAL", 1, 10, "X9"), row("X1234567", 1234567, 1), row("AAPL", 0, 10, "X8"),
          row("AAPL", 2, 2024), row("AAPL", 2, 20)}},
        {"accounts outside ASCII",
         {row("AAPL", 2, 20, "Zürich"), row("AAPL", 2, 20, "Zürich", 1),
          row("MSFT", 1, 300, "Zürich")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameAsAddingPositions(c.rows);
    }
}

TEST(MergeSink, keepsTheFirstOfTheHighestScore) {
    FidelityHoldingMerge merge;
    TextCache texts;
    MergeSink sink(merge, texts);
    // The first row sets the kept name and day change. The second and third rows reach the merge
    // but do not replace it, yet all three count as taken.
    sink.take(row("AAPL", 10, 190, "X1", 5, "Apple"));
    sink.take(row("AAPL", 10, 190, "X1", 0, "Lost"));
    sink.take(row("AAPL", 10, 190, "X1", 9, "Later, same score"));
    const QList<Position> kept = merge.result();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].name, u"Apple");
    EXPECT_EQ(kept[0].dayChangeValue, 5);
    EXPECT_EQ(sink.taken(), 3);
}

}  // namespace
}  // namespace holdara
