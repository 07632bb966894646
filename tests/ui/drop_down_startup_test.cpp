/*
 * Checks that DropDownStartup's run calls its start callback first and then calls its open
 * callback for each wanted panel, public before fidelity. Each combination of the two flags is
 * compared against the full list of calls, and a second run must repeat the same calls.
 */
#include "ui/drop_down_startup.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace holdara::ui {
namespace {

struct StartupCase {
    const char* name;
    bool publicPanel;
    bool fidelityPanel;
    QStringList expected;
};

class DropDownStartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(DropDownStartupTest, StartsThenOpensWantedPanelsPublicFirst) {
    const StartupCase& c = GetParam();
    QStringList calls;
    // The four callbacks are, in order: start, whether the public panel is wanted, whether the
    // fidelity panel is wanted, and open. Each one appends to calls, so the test checks their
    // order as well as their presence.
    const DropDownStartup startup{[&] { calls << QStringLiteral("start"); },
                                  [&] { return c.publicPanel; }, [&] { return c.fidelityPanel; },
                                  [&](WindowId id) { calls << identifier(id); }};
    startup.run();
    EXPECT_EQ(calls, c.expected);
    // Each showing runs it again; starting twice is the state's business.
    startup.run();
    EXPECT_EQ(calls, c.expected + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropDownStartupTest,
    ::testing::Values(
        StartupCase{"both", true, true, {"start", "public-desktop", "fidelity-desktop"}},
        StartupCase{"publicOnly", true, false, {"start", "public-desktop"}},
        StartupCase{"fidelityOnly", false, true, {"start", "fidelity-desktop"}},
        StartupCase{"none", false, false, {"start"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holdara::ui
