/*
 * StatusStartup calls its start callback, then asks two predicates and passes the id of each
 * wanted panel to its last callback, Public's before Fidelity's. The test records every call into
 * one list and runs the startup twice, expecting the whole sequence repeated.
 */
#include "ui/status_startup.h"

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

class StatusStartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StatusStartupTest, StartsThenOpensWantedPanelsPublicFirst) {
    const StartupCase& c = GetParam();
    QStringList calls;
    // The arguments are taken in this order: start, the Public predicate, the Fidelity predicate,
    // and the callback that receives a panel id.
    const StatusStartup startup{[&] { calls << QStringLiteral("start"); },
                                [&] { return c.publicPanel; }, [&] { return c.fidelityPanel; },
                                [&](const QString& id) { calls << id; }};
    startup.run();
    EXPECT_EQ(calls, c.expected);
    // Each showing runs it again; starting twice is the state's business.
    startup.run();
    EXPECT_EQ(calls, c.expected + c.expected);
}

// "start" comes first in every case, and "public-desktop" comes before "fidelity-desktop" when
// both are wanted. The name lambda gives each case a readable test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusStartupTest,
    ::testing::Values(
        StartupCase{"both", true, true, {"start", "public-desktop", "fidelity-desktop"}},
        StartupCase{"publicOnly", true, false, {"start", "public-desktop"}},
        StartupCase{"fidelityOnly", false, true, {"start", "fidelity-desktop"}},
        StartupCase{"none", false, false, {"start"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holdara::ui
