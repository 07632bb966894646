/*
 * Checks that the positions provider answers each request from the snapshot store as it stands at
 * that moment. It gives the sample for previews, the stored snapshot when one reads back, and each
 * broker's setup placeholder when nothing usable is stored or the shared folder cannot be made.
 * The fixture pins the clock so that every date and reload time can be compared exactly. Its
 * helpers require the provider to call back once before returning, so results can be read straight
 * after the call.
 */
#include "widgets/positions_provider.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/clock.h"
#include "store/refresh_settings.h"
#include "store/snapshot_store.h"
#include "support/qt_printers.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara::widgets {
namespace {

const QDateTime pinnedNow =
    QDateTime::fromString(QStringLiteral("2026-03-07T14:05:09Z"), Qt::ISODate);

// A fresh shared folder and a clock pinned at pinnedNow.
class PositionsProviderTest : public ::testing::Test {
protected:
    PositionsProviderTest() {
        // Installed before any test body runs, so every provider built in the test stamps
        // pinnedNow; the destructor sets an empty source again so that later tests get the real
        // clock back.
        Clock::setSource([] { return pinnedNow; });
    }
    ~PositionsProviderTest() override { Clock::setSource({}); }

    static PositionsTimeline timelineOf(BrokerKind broker) {
        int calls = 0;
        PositionsTimeline result;
        // The result is read right after this call, so the callback has to run before timeline
        // returns; the count check catches both a missing and a repeated call, and on a miss the
        // default-constructed timeline is returned.
        PositionsProvider(broker).timeline([&](const PositionsTimeline& timeline) {
            ++calls;
            result = timeline;
        });
        EXPECT_EQ(calls, 1);
        return result;
    }

    static PositionsEntry snapshotOf(BrokerKind broker) {
        int calls = 0;
        PositionsEntry result;
        PositionsProvider(broker).snapshot([&](const PositionsEntry& entry) {
            ++calls;
            result = entry;
        });
        EXPECT_EQ(calls, 1);
        return result;
    }

    test::TempGroup group;
};

TEST_F(PositionsProviderTest, PlaceholderHoldsTheSampleDatedNow) {
    for (BrokerKind broker : allBrokerKinds) {
        const PositionsEntry entry = PositionsProvider(broker).placeholder();
        EXPECT_EQ(entry.date, pinnedNow);
        const PortfolioSnapshot& sample = entry.snapshot;
        EXPECT_EQ(sample.broker, broker);
        EXPECT_EQ(sample.updatedAt, pinnedNow);
        // Every broker gets the same sample figures, compared with exact equality; only the broker
        // and the dates follow the request.
        EXPECT_EQ(sample.totalValue, 125430.12);
        EXPECT_EQ(sample.dayChangeValue, 842.5);
        EXPECT_EQ(sample.dayChangePercent, 0.68);
        EXPECT_EQ(sample.cash, 1200.0);
        EXPECT_EQ(sample.status, SnapshotStatus::ok);
        EXPECT_FALSE(sample.message);
        EXPECT_FALSE(sample.accountMoves);
        ASSERT_EQ(sample.positions.size(), 3);
        const Position expected[] = {
            {"AAPL", "Apple Inc.", 40, 228.4, 9136, 48, 0.53, std::nullopt, "Brokerage"},
            {"MSFT", "Microsoft", 20, 430.1, 8602, -22, -0.25, std::nullopt, "Brokerage"},
            {"VOO", "Vanguard S&P 500", 15, 512.2, 7683, 31, 0.4, std::nullopt, "Brokerage"},
        };
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sample.positions[i], expected[i]) << i;
    }
}

TEST_F(PositionsProviderTest, TimelineHoldsOneEntryAndReloadsAfterTheSharedInterval) {
    const struct {
        std::optional<double> stored;
        qint64 seconds;
    } cases[] = {{std::nullopt, 3600}, {900, 900}, {7200, 7200}, {0, 3600}};
    for (const auto& c : cases) {
        if (c.stored) RefreshSettings::setSeconds(*c.stored);
        for (BrokerKind broker : allBrokerKinds) {
            const PositionsTimeline timeline = timelineOf(broker);
            ASSERT_EQ(timeline.entries.size(), 1);
            EXPECT_EQ(timeline.entries.front().date, pinnedNow);
            // value_or(-1) labels the nothing-stored case in a failure message.
            EXPECT_EQ(timeline.reloadAfter, pinnedNow.addSecs(c.seconds)) << c.stored.value_or(-1);
        }
    }
}

TEST_F(PositionsProviderTest, NothingStoredGivesEachBrokersSetupPlaceholder) {
    for (BrokerKind broker : allBrokerKinds) {
        const PortfolioSnapshot expected = PortfolioSnapshot::setup(broker);
        // Both request paths are checked against the same setup placeholder.
        for (const PositionsEntry& entry : {snapshotOf(broker), timelineOf(broker).entries[0]}) {
            EXPECT_EQ(entry.snapshot.status, expected.status);
            EXPECT_EQ(entry.snapshot.message, expected.message);
            EXPECT_TRUE(entry.snapshot.positions.isEmpty());
        }
    }
    EXPECT_EQ(snapshotOf(BrokerKind::publicBroker).snapshot.message,
              QStringLiteral("Add your Public.com API secret in Holdara"));
    EXPECT_EQ(snapshotOf(BrokerKind::fidelity).snapshot.message,
              QStringLiteral("Sign in to Fidelity in Holdara"));
}

TEST_F(PositionsProviderTest, UnreadableSnapshotGivesTheSetupPlaceholder) {
    QFile file(*SnapshotStore::filePath(BrokerKind::fidelity));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Valid JSON but not a whole snapshot, so it does not read back and Fidelity falls back to its
    // setup placeholder, whose status is needsSignIn.
    file.write("{\"broker\": \"fidelity\", \"status\": \"stale\"}");
    file.close();
    EXPECT_EQ(snapshotOf(BrokerKind::fidelity).snapshot.status, SnapshotStatus::needsSignIn);
}

TEST_F(PositionsProviderTest, UnavailableFolderGivesTheSetupPlaceholder) {
    // A shared folder path below a plain file cannot be created.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The override lasts to the end of the test, so every request below sees a folder that cannot
    // be created.
    test::ScopedEnv unusable("HOLDARA_GROUP_DIR",
                             dir.filePath(QStringLiteral("file/group")).toUtf8());
    ASSERT_FALSE(SnapshotStore::isAvailable());
    for (BrokerKind broker : allBrokerKinds) {
        EXPECT_EQ(timelineOf(broker).entries[0].snapshot.message,
                  PortfolioSnapshot::setup(broker).message);
    }
}

TEST_F(PositionsProviderTest, EveryRequestReadsTheStoreAgain) {
    PortfolioSnapshot stored = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(stored);
    EXPECT_EQ(timelineOf(BrokerKind::publicBroker).entries[0].snapshot, stored);

    // Changing a figure and dropping a row before saving again shows that the second request
    // returns the new contents, not a copy kept from the first.
    stored.totalValue += 1000;
    stored.positions.removeLast();
    SnapshotStore::save(stored);
    EXPECT_EQ(timelineOf(BrokerKind::publicBroker).entries[0].snapshot, stored);
    EXPECT_EQ(snapshotOf(BrokerKind::publicBroker).snapshot, stored);
    // The other broker still has nothing stored.
    EXPECT_EQ(snapshotOf(BrokerKind::fidelity).snapshot.status, SnapshotStatus::needsSignIn);
}

}  // namespace
}  // namespace holdara::widgets
