/*
 * Runs the check-update command against simulated download servers and checks its exit code and
 * printed message. Each case starts its own simulator with the scenarios given, and points the
 * command at it through HOLDARA_DOWNLOAD_BASE. The first test shares one config folder across all
 * its cases.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/cli_process.h"
#include "support/sim_process.h"

namespace holdara {
namespace {

TEST(CheckUpdateCommand, PrintsTheStatusMessage) {
    QTemporaryDir config;
    // Each scenario with the exit code and exact standard output it should produce.
    const struct {
        const char* scenario;
        int exitCode;
        const char* out;
    } cases[] = {
        {"manifest-current", 0, "You're on the latest version.\n"},
        {"public-empty", 0, "Version 1.6.0 (61) is available.\n"},
        {"archive-foreign", 0, "Version 1.6.0 (61) is available.\n"},
    };
    for (const auto& c : cases) {
        // A new simulator for each scenario, so no case sees another's server.
        test::SimProcess sim({QString::fromLatin1(c.scenario)});
        QProcessEnvironment env;
        env.insert("HOLDARA_DOWNLOAD_BASE", sim.baseUrl().toString());
        env.insert("XDG_CONFIG_HOME", config.path());
        const auto result = test::runCli({"check-update"}, {}, env);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.scenario;
        EXPECT_EQ(result.out, c.out) << c.scenario;
    }
}

TEST(CheckUpdateCommand, FailedCheckExitsWithOne) {
    QTemporaryDir config;
    // Two scenarios are served together, and the check must fail with exit code 1.
    test::SimProcess sim({"manifest-missing", "archive-foreign"});
    QProcessEnvironment env;
    env.insert("HOLDARA_DOWNLOAD_BASE", sim.baseUrl().toString());
    env.insert("XDG_CONFIG_HOME", config.path());
    QTemporaryDir tmp;
    // TMPDIR is a folder of this test's own, so the child's temporary files stay out of the system
    // folder.
    env.insert("TMPDIR", tmp.path());
    const auto result = test::runCli({"check-update"}, {}, env);
    EXPECT_EQ(result.exitCode, 1);
    // The message names the simulator's local host, taken from its base URL.
    EXPECT_EQ(result.out, "The download from 127.0.0.1 was not a Holdara app.\n");
}

}  // namespace
}  // namespace holdara
