/*
 * Tests that snapshot texts and row counts are capped. boundedText cuts a string to a UTF-16
 * length, ending in an ellipsis, without splitting a surrogate pair. The SnapshotBounds limits are
 * applied by boundSnapshot, by decodeSnapshot on any file, and by PublicClient::snapshotFrom.
 * megabyteTexts builds an oversized snapshot and expectBounded checks that every text field ends
 * exactly at its cap.
 */
#include "model/snapshot_bounds.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "model/snapshot_json.h"
#include "publicapi/public_client.h"
#include "support/qt_printers.h"
#include "support/sample_snapshots.h"

namespace holdara {
namespace {

// One UTF-16 unit, which counts toward the limit.
const QString ellipsis = QStringLiteral("…");

TEST(SnapshotBoundsTest, BoundedText) {
    // 65 A's at limit 4 is analogous to 64: 63 A's plus the ellipsis make 64. In "ab"+pair+"cd",
    // keeping three units would split the pair, so only "ab" is kept and the result is three
    // units. In "a"+pair+"cd", a, the pair and the ellipsis fill exactly four.
    const QString pair = QStringLiteral("\U0001F600");  // two UTF-16 units
    const struct {
        QString text;
        qsizetype most;
        QString expected;
    } cases[] = {
        {"AAPL", 64, "AAPL"},
        {QString(64, u'A'), 64, QString(64, u'A')},
        {QString(65, u'A'), 64, QString(63, u'A') + ellipsis},
        {"abcdef", 4, "abc" + ellipsis},
        {"ab" + pair + "cd", 4, "ab" + ellipsis},
        {"a" + pair + "cd", 4, "a" + pair + ellipsis},
        {"", 4, ""},
    };
    for (const auto& c : cases) {
        const QString bounded = boundedText(c.text, c.most);
        EXPECT_EQ(bounded, c.expected) << c.text.toStdString();
        EXPECT_LE(bounded.size(), c.most);
    }
}

// A snapshot as a hostile answer makes it: megabyte texts everywhere.
PortfolioSnapshot megabyteTexts() {
    PortfolioSnapshot s = test::fullSnapshot(BrokerKind::publicBroker);
    // 1<<20 is 1,048,576 characters, far above every cap.
    const QString huge(1 << 20, u'X');
    for (Position& p : s.positions) {
        p.symbol = huge;
        p.name = huge;
        p.accountId = huge;
        p.accountName = huge;
    }
    s.message = huge;
    SnapshotHealth health;
    health.text = huge;
    s.health = health;
    // This dereferences accountMoves, so fullSnapshot must supply them.
    for (AccountDayMove& move : *s.accountMoves) move.accountId = huge;
    return s;
}

void expectBounded(const PortfolioSnapshot& s) {
    ASSERT_FALSE(s.positions.isEmpty());
    for (const Position& p : s.positions) {
        // Every input is longer than its cap, so each bounded field equals the cap exactly. Only
        // the symbol is also checked for the ellipsis.
        EXPECT_EQ(p.symbol.size(), SnapshotBounds::symbolLength);
        EXPECT_TRUE(p.symbol.endsWith(ellipsis));
        EXPECT_EQ(p.name.size(), SnapshotBounds::nameLength);
        EXPECT_EQ(p.accountId->size(), SnapshotBounds::nameLength);
        EXPECT_EQ(p.accountName->size(), SnapshotBounds::nameLength);
    }
    EXPECT_EQ(s.message->size(), SnapshotBounds::messageLength);
    EXPECT_EQ(s.health->text->size(), SnapshotBounds::messageLength);
    for (const AccountDayMove& move : *s.accountMoves) {
        EXPECT_EQ(move.accountId.size(), SnapshotBounds::nameLength);
    }
}

TEST(SnapshotBoundsTest, TextsAreBoundedWhereASnapshotIsMadeAndWhereOneIsRead) {
    PortfolioSnapshot made = megabyteTexts();
    boundSnapshot(made);
    expectBounded(made);

    // A stored file written by anything else.
    const PortfolioSnapshot unbounded = megabyteTexts();
    const QByteArray json = encodeSnapshot(unbounded);
    // The encoded file holds unbounded texts, so decodeSnapshot itself must apply the caps.
    expectBounded(decodeSnapshot(std::string_view(json.constData(), size_t(json.size()))));

    // The Public answer.
    LoadedPortfolio portfolio;
    portfolio.positions = unbounded.positions;
    portfolio.move = unbounded.accountMoves->front();
    // Only the first row's symbol and name are checked here.
    const PortfolioSnapshot fromPublic = PublicClient::snapshotFrom({portfolio});
    ASSERT_EQ(fromPublic.positions.size(), unbounded.positions.size());
    EXPECT_EQ(fromPublic.positions.front().symbol.size(), SnapshotBounds::symbolLength);
    EXPECT_EQ(fromPublic.positions.front().name.size(), SnapshotBounds::nameLength);
}

TEST(SnapshotBoundsTest, KeepsTheMostValuablePositionsAndSaysSo) {
    PortfolioSnapshot s = test::fullSnapshot();
    s.message.reset();
    s.positions.clear();
    const qsizetype total = SnapshotBounds::maxPositions + 5;
    // Row i carries value i, so S0 is the smallest and S(total−1) the largest.
    for (qsizetype i = 0; i < total; ++i) {
        s.positions.append(test::row(QStringLiteral("S%1").arg(i), 1, double(i)));
    }
    boundSnapshot(s);
    ASSERT_EQ(s.positions.size(), SnapshotBounds::maxPositions);
    // Rows are kept largest first and the five smallest, S0 to S4, are dropped. That leaves S5
    // last.
    EXPECT_EQ(s.positions.front().symbol, QStringLiteral("S%1").arg(total - 1));
    EXPECT_EQ(s.positions.back().symbol, QStringLiteral("S5"));
    ASSERT_TRUE(s.message.has_value());
    // Both counts go through QLocale, so the expected text matches the locale's digit grouping.
    EXPECT_EQ(*s.message, QStringLiteral("Showing the %1 largest of %2 positions.")
                              .arg(QLocale().toString(SnapshotBounds::maxPositions),
                                   QLocale().toString(total)));

    // A snapshot already within every cap, message included, comes back equal.
    PortfolioSnapshot exact = test::fullSnapshot();
    const auto before = exact;
    boundSnapshot(exact);
    EXPECT_EQ(exact, before);
}

}  // namespace
}  // namespace holdara
