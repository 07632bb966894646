/*
 * Tests the quotes command against the chart simulator. HOLDARA_CHART_BASES lists two bases
 * separated by a comma, the second under /fallback, and LC_ALL fixes an English locale so the
 * dollar sign and decimal point match. Each argument gets one line, in the order given, and a
 * symbol without a quote gets "no quote".
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "support/cli_process.h"
#include "support/sim_process.h"
#include "support/sim_stats.h"

namespace holdara {
namespace {

TEST(QuotesCommand, OneLinePerSymbolInTheGivenOrder) {
    // The chart-primary-down scenario still expects prices for METAMOVE and PREVCLOSE.
    test::SimProcess sim({QStringLiteral("chart-primary-down")});
    QProcessEnvironment env;
    env.insert("HOLDARA_CHART_BASES",
               sim.baseUrl().toString() + "," + sim.baseUrl().toString() + "/fallback");
    env.insert("LC_ALL", "en_US.UTF-8");
    const auto result = test::runCli({"quotes", "METAMOVE", "NOQUOTE", "PREVCLOSE"}, {}, env);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "METAMOVE +$1.50 +0.80%\nNOQUOTE no quote\nPREVCLOSE -$3.00 -2.88%\n");
}

TEST(QuotesCommand, DotSymbolsAreNoQuoteWithoutARequest) {
    test::SimProcess sim;
    QProcessEnvironment env;
    env.insert("HOLDARA_CHART_BASES",
               sim.baseUrl().toString() + "," + sim.baseUrl().toString() + "/fallback");
    env.insert("LC_ALL", "en_US.UTF-8");
    // Symbols made only of dots are answered "no quote" without any request; the simulator's list
    // of requested symbols holds only METAMOVE.
    const auto result = test::runCli({"quotes", "..", ".", "METAMOVE"}, {}, env);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, ".. no quote\n. no quote\nMETAMOVE +$1.50 +0.80%\n");
    // Only the real symbol reached the chart service.
    EXPECT_EQ(test::simStats(sim.baseUrl(), "chart").value("symbols").toArray(),
              QJsonArray{"METAMOVE"});
}

TEST(QuotesCommand, NeedsASymbol) {
    // With no symbol the command is a usage error, exit 2.
    EXPECT_EQ(test::runCli({"quotes"}).exitCode, 2);
}

}  // namespace
}  // namespace holdara
