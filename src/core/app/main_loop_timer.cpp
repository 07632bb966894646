/*
 * Implements RepeatingTimer with one QTimer. start replaces any earlier action and interval,
 * clamps the interval to what QTimer accepts, and chooses the timer type from the tolerance.
 * mainLoopTimers supplies a factory that creates a new timer on each call.
 */
#include "app/main_loop_timer.h"

#include <limits>

namespace holdara {

Qt::TimerType MainLoopTimer::timerType(std::chrono::milliseconds interval,
                                       std::chrono::milliseconds tolerance) {
    // With integer division, interval 60000 ms and tolerance 3000 give 3000 <= 3000, so coarse;
    // tolerance 2999 gives precise.
    return interval.count() / 20 <= tolerance.count() ? Qt::CoarseTimer : Qt::PreciseTimer;
}

void MainLoopTimer::start(std::chrono::milliseconds interval, std::chrono::milliseconds tolerance,
                          std::function<void()> action) {
    timer_.stop();
    // Disconnects every earlier action, so a restart never runs two of them.
    QObject::disconnect(&timer_, &QTimer::timeout, nullptr, nullptr);
    // QTimer counts in int milliseconds: about 24 days at most.
    const auto limit = std::chrono::milliseconds(std::numeric_limits<int>::max());
    const auto bounded = std::min(interval, limit);
    timer_.setTimerType(timerType(bounded, tolerance));
    timer_.setSingleShot(false);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(action));
    timer_.start(bounded);
}

void MainLoopTimer::stop() {
    timer_.stop();
}

TimerFactory mainLoopTimers() {
    return [] { return std::make_unique<MainLoopTimer>(); };
}

}  // namespace holdara
