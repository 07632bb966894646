/*
 * Tests MainLoopTimer's choice between coarse and precise Qt timers, and its repeating start/stop
 * behaviour, in which a new start replaces the earlier action.
 */
#include "app/main_loop_timer.h"

#include <gtest/gtest.h>

#include "core/app/app_fakes.h"

namespace holdara {
namespace {

using namespace std::chrono_literals;

// The slack allowed to a coarse timer grows with the interval: 1200s still fits a 60s tolerance,
// but 3600s and 43200s do not and need a precise timer.
TEST(MainLoopTimerTest, CoarseOnlyWhenItsSlackFitsTheTolerance) {
    struct Case {
        std::chrono::milliseconds interval, tolerance;
        Qt::TimerType type;
    };
    const Case cases[] = {
        {60s, 6s, Qt::CoarseTimer},
        {1200s, 60s, Qt::CoarseTimer},
        {3600s, 60s, Qt::PreciseTimer},
        {43200s, 60s, Qt::PreciseTimer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainLoopTimer::timerType(c.interval, c.tolerance), c.type) << c.interval.count();
    }
}

// After the restart the first counter must stay where it was, and after stop() a 20ms burst of
// event processing must bring no further calls.
TEST(MainLoopTimerTest, RepeatsUntilStoppedAndRestartsWithOneAction) {
    MainLoopTimer timer;
    int first = 0;
    int second = 0;
    timer.start(5ms, 1ms, [&] { ++first; });
    test::pumpUntil([&] { return first >= 2; });
    timer.start(5ms, 1ms, [&] { ++second; });
    const int firstAtRestart = first;
    test::pumpUntil([&] { return second >= 2; });
    EXPECT_EQ(first, firstAtRestart);
    timer.stop();
    const int stoppedAt = second;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(second, stoppedAt);
}

}  // namespace
}  // namespace holdara
