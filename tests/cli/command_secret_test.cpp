/*
 * Tests the secret command. set-public reads the Public secret from standard input, trims spaces
 * and quotes, stores it and removes the cached token; blank input stores nothing and keeps the old
 * secret; clear-all removes the Public secret, the Public token and the Fidelity cookies, after
 * which show reports the placeholders that ask for them again. Any other use of the command is a
 * usage error.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "cli/cli_runner.h"
#include "store/keyring_store.h"
#include "support/clean_keyring.h"

namespace holdara {
namespace {

using Key = KeyringStore::Key;

class CommandSecretKeyringTest : public test::CleanKeyringTest {
protected:
    // sim is declared before profile, so it is built first and its base URL exists when profile is
    // initialised.
    test::SimProcess sim;
    test::CliProfile profile{sim.baseUrl()};
};

TEST_F(CommandSecretKeyringTest, SetPublicStoresTheCleanedSecretFromStandardInput) {
    KeyringSync::setData("old-token", Key::publicToken);
    // Leading spaces, single quotes and the trailing newline are stripped, leaving demo-secret.
    const auto result = profile.run({"secret", "set-public"}, "  'demo-secret'\n");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("demo-secret"));
    // Storing a new secret must drop the token stored earlier.
    EXPECT_FALSE(KeyringSync::getData(Key::publicToken));
    EXPECT_FALSE(result.out.contains("demo-secret"));
    EXPECT_FALSE(result.err.contains("demo-secret"));
}

TEST_F(CommandSecretKeyringTest, ABlankInputStoresNothing) {
    KeyringSync::setData("kept", Key::publicSecret);
    // An empty input and one holding only an empty double-quoted string both count as blank, exit
    // 1, and leave "kept" in place.
    for (const QByteArray& input : {QByteArray(""), QByteArray(" \"\" \n")}) {
        const auto result = profile.run({"secret", "set-public"}, input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("nothing was stored")) << result.err.toStdString();
        EXPECT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("kept"));
    }
}

TEST_F(CommandSecretKeyringTest, ClearAllLeavesPlaceholdersAndNoSecrets) {
    // The secret is set and used in a refresh before the keyring is cleared.
    ASSERT_EQ(profile.run({"secret", "set-public"}, "demo-secret").exitCode, 0);
    ASSERT_EQ(profile.run({"refresh", "public"}).exitCode, 0);
    // The Fidelity cookies get a value too, "[]", so clear-all has all three keys to remove.
    KeyringSync::setData("[]", Key::fidelityCookies);

    const auto result = profile.run({"secret", "clear-all"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (Key key : {Key::publicSecret, Key::publicToken, Key::fidelityCookies}) {
        EXPECT_FALSE(KeyringSync::getData(key)) << KeyringStore::account(key).toStdString();
    }
    // With nothing stored, show all must print both brokers' placeholder states.
    const auto shown = profile.run({"show", "all"});
    EXPECT_TRUE(shown.out.contains("Public (needsSecret)")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("Fidelity (needsSignIn)")) << shown.out.toStdString();
}

TEST_F(CommandSecretKeyringTest, UnknownUseIsAUsageError) {
    // A missing action and a secret given as an argument both exit 2.
    EXPECT_EQ(profile.run({"secret"}).exitCode, 2);
    EXPECT_EQ(profile.run({"secret", "set-public", "demo-secret"}).exitCode, 2);
}

}  // namespace
}  // namespace holdara
