/*
 * Checks SearchIndex over the sample snapshots: the order of find, its cap of maxResults, the
 * merging of one symbol's accounts within a broker, and identifier resolution. It also covers
 * refinement of earlier results and brokers without figures, which offer only their totals. Terms
 * go through SearchTerms::from first, so rejected input finds nothing.
 */
#include "search/search_index.h"

#include <gtest/gtest.h>

#include "search/search_samples.h"
#include "support/qt_printers.h"

namespace holdara::search {
namespace {

const QDateTime read = QDateTime::fromString("2026-12-16T15:50:00Z", Qt::ISODate);

// Gives an empty list when SearchTerms::from rejects the terms, which is why the empty and
// 10,000-character cases expect nothing.
QStringList find(const SearchIndex& index, const QStringList& terms) {
    const auto bounded = SearchTerms::from(terms);
    return bounded ? index.find(*bounded) : QStringList();
}

TEST(SearchIndexTest, BestMatchesFirst) {
    // Ranked by value: for "portfolio" that is $140,114.10, then $100,000, then $40,114.10; for
    // "500", VOO ($20,000) comes before FXAIX ($15,000).
    const SearchIndex index(test::bothSamples(read));
    const struct {
        QStringList terms;
        QStringList expected;
    } cases[] = {
        {{"aapl"}, {"holding:fidelity:AAPL", "holding:public:AAPL"}},
        {{"AAPL"}, {"holding:fidelity:AAPL", "holding:public:AAPL"}},
        {{"app", "inc"}, {"holding:fidelity:AAPL", "holding:public:AAPL"}},
        // The sum of all brokers is worth more than either.
        {{"portfolio"}, {"broker:all", "broker:fidelity", "broker:public"}},
        {{"all"}, {"broker:all"}},
        {{"Total"}, {"broker:all"}},
        {{"all", "brokers"}, {"broker:all"}},
        {{"Stocks"}, {"broker:fidelity", "broker:public"}},
        {{"hold"}, {"broker:all", "broker:fidelity", "broker:public"}},
        {{"public"}, {"broker:public"}},
        // The broker's own name ranks with a fund named after it, by value.
        {{"fidelity"}, {"broker:fidelity", "holding:fidelity:FXAIX"}},
        {{"500"}, {"holding:fidelity:VOO", "holding:fidelity:FXAIX"}},
        // A symbol typed whole comes before a word that only begins with it.
        {{"msft"}, {"holding:public:MSFT"}},
        {{"micro", "corp"}, {"holding:public:MSFT"}},
        {{"pple"}, {}},
        {{"zzz"}, {}},
        {{}, {}},
        {{QString(10000, u'a')}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find(index, c.terms), c.expected) << c.terms.join(u' ').left(40).toStdString();
    }
}

TEST(SearchIndexTest, ASymbolTypedWholeOutranksAWordOfAName) {
    auto samples = test::bothSamples(read);
    // The new ETF holding is worth only 100, yet it outranks VOO ($20,000) because "etf" is its
    // whole symbol, while it is only a word in VOO's name.
    samples[1].positions.append(
        test::holding("ETF", "Some ETF Trust", 100, 0, 0, "P1", "Brokerage · Margin"));
    const SearchIndex index(samples);
    EXPECT_EQ(find(index, {"etf"}), (QStringList{"holding:public:ETF", "holding:fidelity:VOO"}));
}

TEST(SearchIndexTest, AtMostTenResultsOfTheLargestValues) {
    auto samples = test::bothSamples(read);
    samples[0].positions.clear();
    // Thirty matching holdings, F0 to F29, worth 100 × (i + 1); the ten largest are F29 down to
    // F20.
    for (int i = 0; i < 30; ++i) {
        samples[0].positions.append(test::holding(qPrintable(QStringLiteral("F%1").arg(i)),
                                                  "Growth Fund", 100.0 * (i + 1), 0, 0, "Z1",
                                                  "Individual"));
    }
    const SearchIndex index(samples);
    const QStringList found = find(index, {"growth"});
    ASSERT_EQ(found.size(), SearchIndex::maxResults);
    for (int i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i], QStringLiteral("holding:fidelity:F%1").arg(29 - i));
    }
}

TEST(SearchIndexTest, OneHoldingPerSymbolAndBrokerWithItsAccountsSummed) {
    const SearchIndex index(test::bothSamples(read));
    const auto msft = index.resolve(QStringLiteral("holding:public:MSFT"));
    ASSERT_TRUE(msft && msft->holding);
    EXPECT_EQ(msft->broker, BrokerKind::publicBroker);
    // Public's MSFT accounts are merged: 1,500 + 500 = 2,000 in value, with day changes of 15 + 5
    // = 20 over that value.
    EXPECT_EQ(msft->holding->value, 2000);
    EXPECT_EQ(msft->holding->accounts, (QStringList{"Brokerage · Margin", "IRA"}));
    EXPECT_NEAR(msft->holding->dayPercent, Position::dayPercent(20, 2000), 1e-12);

    const auto total = index.resolve(QStringLiteral("broker:fidelity"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->broker, BrokerKind::fidelity);
    EXPECT_EQ(total->holding, nullptr);
    // A symbol the broker lacks, an empty broker and an oversized string all fail to resolve.
    for (const QString& unknown :
         {QStringLiteral("holding:public:VOO"), QStringLiteral("broker:"), QString(100000, u'b')}) {
        EXPECT_FALSE(index.resolve(unknown)) << unknown.left(40).toStdString();
    }
}

TEST(SearchIndexTest, RefiningKeepsOnlyEarlierResults) {
    const SearchIndex index(test::bothSamples(read));
    // Holds ids that match, an oversized id and an unknown holding; refine keeps only earlier ids
    // that still resolve and match the new terms.
    const QStringList previous = {"holding:public:AAPL", "broker:public", QString(100000, u'x'),
                                  "holding:public:GONE", "broker:all"};
    EXPECT_EQ(index.refine(previous, *SearchTerms::from({"apple"})),
              QStringList{"holding:public:AAPL"});
    EXPECT_EQ(index.refine(previous, *SearchTerms::from({"publ"})), QStringList{"broker:public"});
    EXPECT_EQ(index.refine(previous, *SearchTerms::from({"total"})), QStringList{"broker:all"});
    EXPECT_TRUE(index.resolve(QStringLiteral("broker:all"))->allBrokers);
    EXPECT_FALSE(index.resolve(QStringLiteral("broker:public"))->allBrokers);
}

TEST(SearchIndexTest, BrokersWithoutFiguresOfferOnlyTheirTotal) {
    PortfolioSnapshot failed = test::fidelitySample(read);
    failed.status = SnapshotStatus::error;
    failed.health = SnapshotHealth{HealthState::error, {}, {}, QStringLiteral("Timed out")};
    // Fidelity's error status and Public's placeholder leave no holdings to find, only the two
    // broker totals.
    const SearchIndex index({failed, PortfolioSnapshot::setup(BrokerKind::publicBroker)});
    EXPECT_EQ(find(index, {"aapl"}), QStringList());
    EXPECT_EQ(find(index, {"holdara"}), (QStringList{"broker:fidelity", "broker:public"}));
    // No sum while a broker keeps no figures, and none for an earlier result.
    EXPECT_EQ(find(index, {"total"}), QStringList());
    EXPECT_FALSE(index.resolve(QStringLiteral("broker:all")));
    EXPECT_EQ(index.refine({"broker:all"}, *SearchTerms::from({"all"})), QStringList());
}

}  // namespace
}  // namespace holdara::search
