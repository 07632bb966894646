/*
 * Tests BrokerPresentation, which holds one broker's snapshot and display settings (font scale and
 * privacy mode) and exposes derived texts, a state enum and a SummaryRowModel. show() replaces the
 * snapshot and setDisplay() replaces the display. The changed and displayChanged signals fire only
 * when the new value differs from the old one. The snapshots are the full sample from
 * test::fullSnapshot with only the status altered.
 */
#include "views/broker_presentation.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/sample_snapshots.h"

namespace holdara::views {
namespace {

// Keeps every figure and position of the full Public sample, so only the status differs between
// cases.
PortfolioSnapshot withStatus(SnapshotStatus status) {
    PortfolioSnapshot snapshot = test::fullSnapshot(BrokerKind::publicBroker);
    snapshot.status = status;
    return snapshot;
}

TEST(BrokerPresentationTest, StartsAsTheBrokersPlaceholder) {
    // Before any show, the presentation holds PortfolioSnapshot::setup for its broker. For Public
    // that is needsSecret, with the setup message as the status line.
    const BrokerPresentation presentation(BrokerKind::publicBroker);
    EXPECT_EQ(presentation.snapshot().status, SnapshotStatus::needsSecret);
    EXPECT_EQ(presentation.title(), QStringLiteral("Public"));
    EXPECT_EQ(presentation.statusLine(),
              *PortfolioSnapshot::setup(BrokerKind::publicBroker).message);
}

TEST(BrokerPresentationTest, StatesCrossAsTheirEnum) {
    using S = BrokerPresentation::State;
    const struct {
        SnapshotStatus status;
        S state;
    } cases[] = {{SnapshotStatus::ok, S::Ok},
                 {SnapshotStatus::needsSignIn, S::NeedsSignIn},
                 {SnapshotStatus::needsSecret, S::NeedsSecret},
                 {SnapshotStatus::error, S::Error},
                 {SnapshotStatus::empty, S::Empty}};
    // One presentation serves every case, so each show must replace whatever the previous case
    // left.
    BrokerPresentation presentation(BrokerKind::publicBroker);
    for (const auto& c : cases) {
        presentation.show(withStatus(c.status));
        EXPECT_EQ(presentation.state(), c.state) << int(c.status);
        // Totals show only for ok, and the list flag must agree with the texts the presentation
        // hands out.
        EXPECT_EQ(presentation.showsTotals(), c.status == SnapshotStatus::ok);
        EXPECT_EQ(presentation.texts().showsList, presentation.showsList());
    }
}

TEST(BrokerPresentationTest, OnlyANewSnapshotOrDisplayIsAnnounced) {
    BrokerPresentation presentation(BrokerKind::publicBroker);
    int changes = 0;
    int displays = 0;
    QObject::connect(&presentation, &BrokerPresentation::changed, [&changes] { ++changes; });
    QObject::connect(&presentation, &BrokerPresentation::displayChanged,
                     [&displays] { ++displays; });
    const PortfolioSnapshot ok = withStatus(SnapshotStatus::ok);
    presentation.show(ok);
    // Showing an equal snapshot a second time emits no change.
    presentation.show(ok);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(presentation.totalText(), QStringLiteral("$25,421.50"));

    // Changing only totalValue makes the snapshot a new one, so the texts are rebuilt: 30000
    // becomes "$30,000.00".
    PortfolioSnapshot richer = ok;
    richer.totalValue = 30000;
    presentation.show(richer);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(presentation.totalText(), QStringLiteral("$30,000.00"));  // made anew

    // {1.4} sets only the font scale. Setting the same display twice emits displayChanged once.
    presentation.setDisplay({1.4});
    presentation.setDisplay({1.4});
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(presentation.fontScale(), 1.4);
}

// The settings summary holds the list once; later snapshots reach it.
TEST(BrokerPresentationTest, AHandedOutSummaryListFollowsTheSnapshot) {
    BrokerPresentation presentation(BrokerKind::publicBroker);
    // The model is fetched before any snapshot and then updated in place: 0 rows, then the
    // sample's 2, then 0 again on error.
    SummaryRowModel* rows = presentation.summaryRows();
    EXPECT_EQ(rows->rowCount(), 0);
    presentation.show(withStatus(SnapshotStatus::ok));
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->data(rows->index(0), SummaryRowModel::LabelRole), QStringLiteral("VTI"));
    EXPECT_EQ(rows->data(rows->index(0), SummaryRowModel::AccountNameRole),
              QStringLiteral("Brokerage"));
    EXPECT_EQ(rows->data(rows->index(0), SummaryRowModel::ToneRole).value<Tone>(), Tone::Gain);
    presentation.show(withStatus(SnapshotStatus::error));
    EXPECT_EQ(rows->rowCount(), 0);
}

// Switching the privacy level remakes every text at once, the handed-out
// summary list included, and keeps the snapshot as it was.
TEST(BrokerPresentationTest, ThePrivacyLevelRemakesTheTexts) {
    BrokerPresentation presentation(BrokerKind::publicBroker);
    SummaryRowModel* rows = presentation.summaryRows();
    const PortfolioSnapshot ok = withStatus(SnapshotStatus::ok);
    presentation.show(ok);
    int changes = 0;
    QObject::connect(&presentation, &BrokerPresentation::changed, [&changes] { ++changes; });

    // Hiding amounts changes the texts, so changed fires once. The total and the row value become
    // the mask, percents stay visible, and the snapshot itself is untouched.
    presentation.setDisplay({1.0, PrivacyMode::amounts});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(presentation.amountsHidden());
    EXPECT_FALSE(presentation.percentsHidden());
    EXPECT_EQ(presentation.totalText(), FigureText::mask());
    EXPECT_EQ(rows->data(rows->index(0), SummaryRowModel::ValueRole), FigureText::mask());
    EXPECT_EQ(presentation.snapshot(), ok);

    // A change of font scale alone leaves the texts as they were, so changed does not fire.
    presentation.setDisplay({1.4, PrivacyMode::amounts});  // the font alone: texts stay
    EXPECT_EQ(changes, 1);
    presentation.setDisplay({1.4, PrivacyMode::off});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(presentation.totalText(), QStringLiteral("$25,421.50"));
}

}  // namespace
}  // namespace holdara::views
