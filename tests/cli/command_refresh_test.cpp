#include <gtest/gtest.h>

#include <QFile>

#include "cli/cli_runner.h"
#include "store/keyring_store.h"
#include "support/clean_keyring.h"
#include "support/sim_sign_in.h"

namespace holdara {
namespace {

using Key = KeyringStore::Key;

class CommandRefreshKeyringTest : public test::CleanKeyringTest {};

TEST_F(CommandRefreshKeyringTest, PublicRefreshSavesWhatShowPrints) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    KeyringSync::setData("demo-secret", Key::publicSecret);

    const auto refreshed = profile.run({"refresh", "public"});
    EXPECT_EQ(refreshed.exitCode, 0) << refreshed.err.toStdString();
    EXPECT_TRUE(refreshed.out.startsWith("Public (ok)")) << refreshed.out.toStdString();
    EXPECT_TRUE(QFile::exists(profile.groupPath() + "/positions-public.json"));
    EXPECT_EQ(profile.run({"show", "public"}).out, refreshed.out);
}

TEST_F(CommandRefreshKeyringTest, AFailedRefreshSaysWhyAndFailsTheCommand) {
    test::SimProcess sim({"public-secret-rejected"});
    test::CliProfile profile(sim.baseUrl());
    KeyringSync::setData("demo-secret", Key::publicSecret);

    const auto refreshed = profile.run({"refresh", "public"});
    EXPECT_EQ(refreshed.exitCode, 1);
    EXPECT_TRUE(refreshed.out.startsWith("Public (error)")) << refreshed.out.toStdString();
    EXPECT_TRUE(refreshed.err.contains("Public.com rejected the API secret."))
        << refreshed.err.toStdString();
}

TEST_F(CommandRefreshKeyringTest, FidelityWithoutADisplaySaysSoAndTouchesNothing) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    KeyringSync::setData("demo-secret", Key::publicSecret);

    const auto fidelity = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(fidelity.exitCode, 1);
    EXPECT_TRUE(fidelity.err.contains("needs a display")) << fidelity.err.toStdString();
    EXPECT_TRUE(fidelity.out.isEmpty());
    EXPECT_FALSE(QFile::exists(profile.groupPath() + "/positions-fidelity.json"));

    // All: Public still refreshes; the command reports the skipped broker.
    const auto all = profile.run({"refresh"});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(all.out.startsWith("Public (ok)")) << all.out.toStdString();
    EXPECT_TRUE(all.err.contains("needs a display"));
    EXPECT_FALSE(QFile::exists(profile.groupPath() + "/positions-fidelity.json"));
}

TEST_F(CommandRefreshKeyringTest, FidelityRefreshUsesTheStoredSession) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    profile.allowWebSession();

    const auto signedOut = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(signedOut.exitCode, 0) << signedOut.err.toStdString();
    EXPECT_TRUE(signedOut.out.startsWith("Fidelity (needsSignIn)")) << signedOut.out.toStdString();

    KeyringSync::setData(test::signedInCookies(sim.baseUrl()), Key::fidelityCookies);
    const auto signedIn = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(signedIn.exitCode, 0) << signedIn.err.toStdString();
    EXPECT_TRUE(signedIn.out.startsWith("Fidelity (ok)")) << signedIn.out.toStdString();
    EXPECT_TRUE(signedIn.out.contains("FXAIX")) << signedIn.out.toStdString();
    EXPECT_EQ(profile.run({"show", "fidelity"}).out, signedIn.out);
}

TEST_F(CommandRefreshKeyringTest, UnknownBrokerIsAUsageError) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    EXPECT_EQ(profile.run({"refresh", "schwab"}).exitCode, 2);
    EXPECT_EQ(profile.run({"refresh", "public", "fidelity"}).exitCode, 2);
}

}  // namespace
}  // namespace holdara
