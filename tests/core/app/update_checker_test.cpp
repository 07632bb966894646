/*
 * Tests UpdateChecker over a fake update service that plays back queued outcomes and fake timers
 * that record each timer the checker makes. start sets up one repeating 12-hour timer and queues a
 * first check on the event loop. check runs at most one service call at a time and reports
 * progress through status and statusChanged, first as checking and then as the result.
 */
#include "app/update_checker.h"

#include <gtest/gtest.h>

#include "app_fakes.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

namespace holdara {
namespace {

using test::Outcome;

class UpdateCheckerTest : public ::testing::Test {
protected:
    std::shared_ptr<test::FakeUpdates> service = std::make_shared<test::FakeUpdates>();
    test::FakeTimers timers;
    UpdateChecker checker{service, timers.factory()};
};

TEST_F(UpdateCheckerTest, ChecksAtStartThenEveryTwelveHoursOnce) {
    service->outcomes = {Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()),
                         Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate())};
    checker.start();
    // A repeated start must add no second timer or check.
    checker.start();
    ASSERT_EQ(timers.made.size(), 1u);
    EXPECT_EQ(timers.made[0]->interval, std::chrono::hours(12));
    EXPECT_EQ(service->calls, 0);  // from the event loop, after start() returns
    test::pumpUntil([&] { return service->calls == 1 && !checker.isChecking(); });
    EXPECT_EQ(checker.status(), AppUpdateStatus::upToDate());

    // Firing the recorded timer's action by hand stands in for twelve hours passing and must call
    // the service again.
    timers.made[0]->action();
    test::pumpUntil([&] { return service->calls == 2 && !checker.isChecking(); });
}

TEST_F(UpdateCheckerTest, OneCheckAtATimeAndAFailureSaysWhy) {
    auto gate = std::make_shared<test::Gate>();
    // The gate holds the failing outcome back until it is opened, keeping the first check in
    // flight while the second is tried.
    service->outcomes = {Outcome<AppUpdateStatus>::error(QStringLiteral("No route"), gate)};
    int statusChanges = 0;
    QObject::connect(&checker, &UpdateChecker::statusChanged, [&] { ++statusChanges; });
    auto first = checker.check();
    EXPECT_TRUE(checker.isChecking());
    EXPECT_EQ(checker.status(), AppUpdateStatus::checking());
    test::runTask(checker.check());  // ends at once: one runs
    EXPECT_EQ(service->calls, 1);

    gate->open();
    test::runTask(std::move(first));
    EXPECT_FALSE(checker.isChecking());
    EXPECT_EQ(checker.status(), AppUpdateStatus::failed(QStringLiteral("No route")));
    // Two changes: one to checking when the first check begins and one to failed when it ends; the
    // second check sends none.
    EXPECT_EQ(statusChanges, 2);
}

}  // namespace
}  // namespace holdara
