#include <gtest/gtest.h>

#include "model/snapshot_json.h"
#include "store/keychain_store.h"
#include "support/cli_process.h"
#include "support/run_task.h"
#include "support/sim_process.h"

namespace holdara {
namespace {

using test::runCli;
using test::SimProcess;

QProcessEnvironment apiAt(const SimProcess& sim) {
    QProcessEnvironment env;
    env.insert("HOLDARA_PUBLIC_API_BASE", sim.baseUrl().toString());
    return env;
}

class PublicSnapshotCommand : public ::testing::Test {
protected:
    void SetUp() override { test::runTask(KeychainStore::remove(KeychainStore::Key::publicToken)); }
    void TearDown() override {
        test::runTask(KeychainStore::remove(KeychainStore::Key::publicToken));
    }
};

TEST_F(PublicSnapshotCommand, SecretFromStandardInputGivesTheSnapshotFile) {
    SimProcess sim;
    const auto result = runCli({"public-snapshot"}, "demo-secret\n", apiAt(sim));
    ASSERT_EQ(result.exitCode, 0);
    const PortfolioSnapshot snapshot = decodeSnapshot(result.out.toStdString());
    EXPECT_EQ(snapshot.broker, BrokerKind::publicBroker);
    EXPECT_EQ(snapshot.positions.size(), 5);
    EXPECT_FALSE(result.out.contains("demo-secret"));
    EXPECT_TRUE(result.err.isEmpty());
}

TEST_F(PublicSnapshotCommand, FailureIsItsDescriptionOnStandardError) {
    SimProcess sim({QStringLiteral("public-secret-rejected")});
    const auto result = runCli({"public-snapshot"}, "demo-secret\n", apiAt(sim));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(result.err, "Public.com rejected the API secret.\n");
}

TEST_F(PublicSnapshotCommand, SecretNeverComesAsAnArgument) {
    SimProcess sim;
    EXPECT_EQ(runCli({"public-snapshot", "demo-secret"}, {}, apiAt(sim)).exitCode, 2);
    const auto empty = runCli({"public-snapshot"}, "\n", apiAt(sim));
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "No API secret on standard input.\n");
}

}  // namespace
}  // namespace holdara
