/*
 * Checks that BrokersSumPresentation follows two broker presentations. It stays hidden until both
 * show kept figures, then adds their totals and day changes and signals changed on each broker
 * update. It masks amounts when the brokers' display does, and hides again once either broker goes
 * back to a setup snapshot.
 */
#include "views/brokers_sum_presentation.h"

#include <gtest/gtest.h>

#include "format/figure_text.h"
#include "support/qt_printers.h"
#include "support/sample_snapshots.h"

namespace holdara::views {
namespace {

// Starts from a full sample snapshot and overrides only total and day change, so the sum is known:
// 60,000 + 40,000 = 100,000 and 500 − 100 = +400.
PortfolioSnapshot kept(BrokerKind broker, double total, double change) {
    PortfolioSnapshot snapshot = test::fullSnapshot(broker);
    snapshot.totalValue = total;
    snapshot.dayChangeValue = change;
    return snapshot;
}

TEST(BrokersSumPresentationTest, ShownWhileBothBrokersKeepFigures) {
    BrokerPresentation fidelity(BrokerKind::fidelity);
    BrokerPresentation publicBroker(BrokerKind::publicBroker);
    const BrokersSumPresentation sum(fidelity, publicBroker);
    int changes = 0;
    QObject::connect(&sum, &BrokersSumPresentation::changed, [&changes] { ++changes; });
    EXPECT_FALSE(sum.shown());
    EXPECT_EQ(sum.tooltipLine(), QString());

    fidelity.show(kept(BrokerKind::fidelity, 60000, 500));
    EXPECT_FALSE(sum.shown());
    publicBroker.show(kept(BrokerKind::publicBroker, 40000, -100));
    // Each broker show counts once, including the first, which came while the sum was still
    // hidden.
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(sum.shown());
    EXPECT_EQ(sum.title(), QStringLiteral("All brokers"));
    EXPECT_EQ(sum.totalText(), QStringLiteral("$100,000.00"));
    EXPECT_EQ(sum.dayChangeText(), QStringLiteral("+$400.00"));
    EXPECT_EQ(sum.dayPercentText(), QStringLiteral("+0.40%"));
    EXPECT_TRUE(sum.tooltipLine().startsWith(QStringLiteral("All brokers: $100,000.00  +$400.00")));

    // The privacy level of the brokers' display masks the sum too.
    fidelity.setDisplay({1.0, PrivacyMode::amounts});
    publicBroker.setDisplay({1.0, PrivacyMode::amounts});
    EXPECT_EQ(sum.totalText(), FigureText::mask());
    EXPECT_TRUE(sum.amountsHidden());
    EXPECT_EQ(sum.dayPercentText(), QStringLiteral("+0.40%"));

    publicBroker.show(PortfolioSnapshot::setup(BrokerKind::publicBroker));
    EXPECT_FALSE(sum.shown());
    EXPECT_EQ(sum.tooltipLine(), QString());
}

}  // namespace
}  // namespace holdara::views
