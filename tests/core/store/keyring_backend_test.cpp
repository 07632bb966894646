/*
 * Table-driven check of keyringBackendChoice. A desktop of KDE, whether alone or as a
 * colon-separated entry, gives {true, nullopt} when the Secret Service answers and {false,
 * walletAnswerTime} when it does not. "KDEX", other desktops and an empty name all get the default
 * choice.
 */
#include "store/keyring_backend.h"

#include <gtest/gtest.h>

#include <QString>

namespace holdara {
namespace {

TEST(KeyringBackendTest, PlasmaTakesTheSecretServiceWhereItAnswersElseAWalletInTime) {
    const struct {
        const char* desktop;
        bool secretService;
        KeyringBackendChoice expected;
    } cases[] = {
        {"KDE", true, {true, std::nullopt}},
        {"KDE", false, {false, walletAnswerTime}},
        {"ubuntu:KDE", false, {false, walletAnswerTime}},
        {"GNOME", true, {}},
        {"GNOME", false, {}},
        {"XFCE", false, {}},
        {"", true, {}},
        {"KDEX", true, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyringBackendChoice(QString::fromUtf8(c.desktop), c.secretService), c.expected)
            << c.desktop << " " << c.secretService;
    }
}

}  // namespace
}  // namespace holdara
