/*
 * Checks that snapshotToVariant and snapshotFromVariant round-trip full and bare snapshots for
 * every broker kind, and that absent members read back as defaults.
 */
#include "app/snapshot_variant.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/sample_snapshots.h"

namespace holdara {
namespace {

TEST(SnapshotVariantTest, ReadsBackWhatItWrites) {
    for (BrokerKind broker : allBrokerKinds) {
        const PortfolioSnapshot full = test::fullSnapshot(broker);
        EXPECT_EQ(snapshotFromVariant(snapshotToVariant(full)), full);
        PortfolioSnapshot bare = PortfolioSnapshot::setup(broker);
        // Copying updatedAt from the full snapshot keeps the comparison from resting on whatever
        // setup puts there.
        bare.updatedAt = full.updatedAt;
        EXPECT_EQ(snapshotFromVariant(snapshotToVariant(bare)), bare);
    }
}

TEST(SnapshotVariantTest, MissingMembersReadAsDefaults) {
    const PortfolioSnapshot empty = snapshotFromVariant({});
    EXPECT_EQ(empty.status, SnapshotStatus::empty);
    EXPECT_FALSE(empty.message);
    EXPECT_FALSE(empty.accountMoves);
    EXPECT_TRUE(empty.positions.isEmpty());

    // The map mixes a null value and an empty string to show that the reader tells missing apart
    // from empty text.
    const Position position =
        positionFromVariant({{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                             {QStringLiteral("accountId"), QVariant::fromValue(nullptr)},
                             {QStringLiteral("accountName"), QString()}});
    EXPECT_EQ(position.symbol, "AAPL");
    EXPECT_FALSE(position.accountId);            // null: absent
    EXPECT_EQ(position.accountName, QString());  // empty text: present
}

}  // namespace
}  // namespace holdara
