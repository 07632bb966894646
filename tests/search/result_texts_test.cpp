/*
 * Checks the three texts a search result carries (name, long description and short description)
 * for broker totals and for holdings, and that privacy modes mask the figures in them. Each case
 * puts its own snapshot into the pair from bothSamples and builds a SearchIndex over it. It
 * resolves an identifier to find the holding, which stays null for a broker total, and passes that
 * with the snapshot and its outcome to resultTexts. A fixed "now" and an en_US, UTC date formatter
 * keep the times in the expected strings stable.
 */
#include "search/result_texts.h"

#include <gtest/gtest.h>

#include "search/search_samples.h"
#include "support/qt_printers.h"

namespace holdara::search {
namespace {

// Five hours after `read` on the same day, so the "as of" time is `read` formatted in UTC as 10:50
// AM.
const QDateTime now = QDateTime::fromString("2026-12-16T15:50:00Z", Qt::ISODate);
const QDateTime read = QDateTime::fromString("2026-12-16T10:50:00Z", Qt::ISODate);

// What a result shows of each broker state and of holdings in one and in
// several accounts, with the figures' health where they are not current.
TEST(ResultTextsTest, WhatEachResultShows) {
    PortfolioSnapshot offline = test::publicSample(read);
    // Offline health stamped with `read`; the figures stay, so the texts add "Offline" and the
    // time of the reading.
    offline.health = SnapshotHealth{HealthState::offline, read, {}, {}};
    PortfolioSnapshot failedWithFigures = test::publicSample(read);
    // An error status on a snapshot that still has figures: the total stays in the name and
    // "Refresh failed" joins the description.
    failedWithFigures.status = SnapshotStatus::error;
    failedWithFigures.message = QStringLiteral("Timed out");
    failedWithFigures.health = SnapshotHealth{HealthState::error, read, {}, {}};
    // A setup placeholder has no figures, so with an error status the texts fall back to the bare
    // broker name and the message.
    PortfolioSnapshot failed = PortfolioSnapshot::setup(BrokerKind::fidelity);
    failed.status = SnapshotStatus::error;
    failed.message = QStringLiteral("Timed out");

    const struct {
        const char* name;
        PortfolioSnapshot snapshot;
        const char* identifier;
        ResultTexts expected;
    } cases[] = {
        {"total",
         test::publicSample(read),
         "broker:public",
         {"Public · $40,114.10", "+$30.85 (+0.08%) today · as of 10:50\u202fAM",
          "+$30.85 (+0.08%)"}},
        {"total, offline",
         offline,
         "broker:public",
         {"Public · $40,114.10", "+$30.85 (+0.08%) today · Offline · as of 10:50\u202fAM",
          "+$30.85 (+0.08%) · Offline · as of 10:50\u202fAM"}},
        {"total, failed refresh with figures",
         failedWithFigures,
         "broker:public",
         {"Public · $40,114.10", "+$30.85 (+0.08%) today · Refresh failed · as of 10:50\u202fAM",
          "+$30.85 (+0.08%) · Refresh failed · as of 10:50\u202fAM"}},
        {"placeholder",
         PortfolioSnapshot::setup(BrokerKind::publicBroker),
         "broker:public",
         {"Public", "Add your Public.com API secret in Holdara",
          "Add your Public.com API secret in Holdara"}},
        {"error without figures",
         failed,
         "broker:fidelity",
         {"Fidelity", "Timed out", "Timed out"}},
        {"holding, one account",
         test::publicSample(read),
         "holding:public:AAPL",
         {"AAPL · Apple Inc.", "$4,737.50 · +0.66% today · Public, Brokerage · Margin",
          "+0.66% · $4,737.50 · Public"}},
        {"holding, two accounts",
         test::publicSample(read),
         "holding:public:MSFT",
         {"MSFT · Microsoft Corporation", "$2,000.00 · +1.01% today · Public, 2 accounts",
          "+1.01% · $2,000.00 · Public"}},
        {"holding, offline",
         offline,
         "holding:public:AAPL",
         {"AAPL · Apple Inc.",
          "$4,737.50 · +0.66% today · Public, Brokerage · Margin · Offline · as of "
          "10:50\u202fAM",
          "+0.66% · Offline · as of 10:50\u202fAM"}},
    };
    const views::DateText dates("en_US", "UTC");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<PortfolioSnapshot, 2> snapshots = test::bothSamples(read);
        // bothSamples is in BrokerKind order, so the broker's numeric value picks the slot this
        // case's snapshot replaces.
        snapshots[size_t(c.snapshot.broker)] = c.snapshot;
        const SearchIndex index(snapshots);
        const auto ref = index.resolve(QString::fromUtf8(c.identifier));
        // Inside the loop, a failed ASSERT ends the whole test, not only this case.
        ASSERT_TRUE(ref);
        // The holding from the index decides between total and holding texts; FigureText() leaves
        // every figure visible.
        const ResultTexts texts =
            resultTexts(c.snapshot, ref->holding, c.snapshot.outcome(), dates, now, FigureText());
        EXPECT_EQ(texts.name, c.expected.name);
        EXPECT_EQ(texts.description, c.expected.description);
        EXPECT_EQ(texts.shortDescription, c.expected.shortDescription);
    }
}

// Results follow the privacy level as every other surface does.
TEST(ResultTextsTest, HiddenFiguresAreMasked) {
    // Every masked figure is this same string, so the expected texts are built from it.
    const QString m = FigureText::mask();
    const struct {
        PrivacyMode mode;
        const char* identifier;
        QString name;
        QString description;
    } cases[] = {
        {PrivacyMode::amounts, "broker:public", "Public · " + m,
         m + " (+0.08%) today · as of 10:50\u202fAM"},
        {PrivacyMode::all, "broker:public", "Public · " + m,
         m + " (" + m + ") today · as of 10:50\u202fAM"},
        {PrivacyMode::amounts, "holding:public:AAPL", "AAPL · Apple Inc.",
         m + " · +0.66% today · Public, Brokerage · Margin"},
        {PrivacyMode::all, "holding:public:AAPL", "AAPL · Apple Inc.",
         m + " · " + m + " today · Public, Brokerage · Margin"},
    };
    const views::DateText dates("en_US", "UTC");
    // Texts come from the Public sample alone, while the index is built from both, as the service
    // sees them.
    const PortfolioSnapshot sample = test::publicSample(read);
    const SearchIndex index(test::bothSamples(read));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        const auto ref = index.resolve(QString::fromUtf8(c.identifier));
        ASSERT_TRUE(ref);
        const ResultTexts texts =
            resultTexts(sample, ref->holding, sample.outcome(), dates, now, FigureText(c.mode));
        EXPECT_EQ(texts.name, c.name);
        EXPECT_EQ(texts.description, c.description);
    }
}

}  // namespace
}  // namespace holdara::search
