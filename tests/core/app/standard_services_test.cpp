// The real services' own behaviour; AppState's use of them is in app_state_test.cpp.
#include "app/standard_services.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/error.h"
#include "support/run_task.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

using namespace std::chrono_literals;

// Saves run on a worker thread: the last one asked for is the one stored,
// however many are on their way, and a failure there reaches the caller.
TEST(GroupSnapshotPersistenceTest, SavesEndInOrderAndFailuresReachTheCaller) {
    test::TempGroup group;
    GroupSnapshotPersistence store;
    std::vector<QCoro::Task<void>> saves;
    PortfolioSnapshot last;
    for (int i = 1; i <= 20; ++i) {
        last = test::snapshotOf(BrokerKind::fidelity, {test::row("AAPL", i, 10)}, i * 10);
        saves.push_back(store.save(last));
    }
    auto all = [&]() -> QCoro::Task<void> {
        for (auto& save : saves) co_await save;
    };
    test::runTask(all(), 10s);
    EXPECT_EQ(store.load(BrokerKind::fidelity), last);

    PortfolioSnapshot bad = test::fullSnapshot();
    bad.totalValue = std::numeric_limits<double>::infinity();
    EXPECT_THROW(test::runTask(store.save(bad), 10s), EncodingError);
    EXPECT_EQ(store.load(BrokerKind::fidelity), last);
}

}  // namespace
}  // namespace holdara
