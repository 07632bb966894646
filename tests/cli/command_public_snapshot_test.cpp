/*
 * Tests the public-snapshot command, which reads an API secret from standard input, exchanges it
 * with a simulated Public.com API and prints the snapshot as JSON that decodeSnapshot reads back.
 * apiAt points the command at the simulator through HOLDARA_PUBLIC_API_BASE. The fixture deletes
 * the stored Public token before and after each test, so no test starts with a token left by
 * another. Together the tests show that the secret comes only from standard input, that each run
 * exchanges its own secret, and that a failure is a single line on standard error.
 */
#include <gtest/gtest.h>

#include "model/snapshot_json.h"
#include "publicapi/cached_token.h"
#include "store/keyring_store.h"
#include "support/cli_process.h"
#include "support/run_task.h"
#include "support/sim_process.h"
#include "support/sim_stats.h"

namespace holdara {
namespace {

using test::runCli;
using test::SimProcess;

// The returned environment holds only the simulator's base address.
QProcessEnvironment apiAt(const SimProcess& sim) {
    QProcessEnvironment env;
    env.insert("HOLDARA_PUBLIC_API_BASE", sim.baseUrl().toString());
    return env;
}

class PublicSnapshotCommand : public ::testing::Test {
protected:
    // The token is cleared in SetUp as well as TearDown, so a token left by an aborted run cannot
    // change the first test.
    void SetUp() override { test::runTask(KeyringStore::remove(KeyringStore::Key::publicToken)); }
    void TearDown() override {
        test::runTask(KeyringStore::remove(KeyringStore::Key::publicToken));
    }
};

TEST_F(PublicSnapshotCommand, SecretFromStandardInputGivesTheSnapshotFile) {
    SimProcess sim;
    const auto result = runCli({"public-snapshot"}, "demo-secret\n", apiAt(sim));
    ASSERT_EQ(result.exitCode, 0);
    const PortfolioSnapshot snapshot = decodeSnapshot(result.out.toStdString());
    EXPECT_EQ(snapshot.broker, BrokerKind::publicBroker);
    // Five is the number of positions the test expects from the simulator's account.
    EXPECT_EQ(snapshot.positions.size(), 5);
    // The secret must not appear in the snapshot the command prints.
    EXPECT_FALSE(result.out.contains("demo-secret"));
    EXPECT_TRUE(result.err.isEmpty());
}

TEST_F(PublicSnapshotCommand, FailureIsItsDescriptionOnStandardError) {
    SimProcess sim({QStringLiteral("public-secret-rejected")});
    const auto result = runCli({"public-snapshot"}, "demo-secret\n", apiAt(sim));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    // The whole of standard error is this single line, newline included.
    EXPECT_EQ(result.err, "Public.com rejected the API secret.\n");
}

// The command uses the secret it is given, every time: a cached token must
// not let a wrong secret through, and the application's token stays as it was.
TEST_F(PublicSnapshotCommand, EachRunExchangesItsOwnSecretAndLeavesTheKeyringAlone) {
    using Key = KeyringStore::Key;
    // A token still valid for another day, encoded in the form stored in the keyring. If the
    // command reused it, the wrong secret below would succeed.
    const QByteArray appToken =
        CachedToken{QStringLiteral("app-token"), QDateTime::currentDateTimeUtc().addDays(1)}
            .encode();
    // Each pass starts from one of two keyring states: no token stored, or the application's token
    // stored.
    const std::optional<QByteArray> keyringBefore[] = {std::nullopt, appToken};
    for (const std::optional<QByteArray>& before : keyringBefore) {
        SCOPED_TRACE(before ? "the application's token stored" : "no token stored");
        test::runTask(KeyringStore::remove(Key::publicToken));
        if (before) test::runTask(KeyringStore::setData(*before, Key::publicToken));
        SimProcess sim;

        const auto valid = runCli({"public-snapshot"}, "demo-secret\n", apiAt(sim));
        EXPECT_EQ(valid.exitCode, 0);
        EXPECT_EQ(decodeSnapshot(valid.out.toStdString()).positions.size(), 5);

        const auto wrong = runCli({"public-snapshot"}, "wrong-secret\n", apiAt(sim));
        EXPECT_EQ(wrong.exitCode, 1);
        EXPECT_TRUE(wrong.out.isEmpty());
        EXPECT_EQ(wrong.err, "Public.com rejected the API secret.\n");

        // Two token requests, one per run, show that neither run reused a token from the other run
        // or from the keyring.
        EXPECT_EQ(test::simStats(sim.baseUrl(), "public").value("tokenRequests").toInt(), 2);
        // The keyring must end exactly as the pass set it: still empty, or still holding the
        // application's token.
        EXPECT_EQ(test::runTask(KeyringStore::getData(Key::publicToken)), before);
    }
}

TEST_F(PublicSnapshotCommand, SecretNeverComesAsAnArgument) {
    SimProcess sim;
    // A secret given as an argument is a usage error (exit 2), not a failed exchange.
    EXPECT_EQ(runCli({"public-snapshot", "demo-secret"}, {}, apiAt(sim)).exitCode, 2);
    // A bare newline counts as no secret: exit 1, with its own message.
    const auto empty = runCli({"public-snapshot"}, "\n", apiAt(sim));
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "No API secret on standard input.\n");
}

}  // namespace
}  // namespace holdara
