#pragma once

#include <QTimer>

#include "app/app_services.h"

namespace holdara {

// A QTimer on the thread's event loop. The coarse kind is used only when its
// slack (5 % of the interval) stays within the tolerance asked for.
class MainLoopTimer : public RepeatingTimer {
public:
    void start(std::chrono::milliseconds interval, std::chrono::milliseconds tolerance,
               std::function<void()> action) override;
    void stop() override;

    static Qt::TimerType timerType(std::chrono::milliseconds interval,
                                   std::chrono::milliseconds tolerance);

private:
    QTimer timer_;
};

TimerFactory mainLoopTimers();

}  // namespace holdara
