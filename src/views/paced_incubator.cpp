#include "views/paced_incubator.h"

#include <QQmlEngine>
#include <QTimerEvent>

namespace holdara::views {

PacedIncubator::PacedIncubator(QQmlEngine& engine) {
    engine.setIncubationController(this);
}

void PacedIncubator::incubatingObjectCountChanged(int count) {
    if (count > 0 && timer_ == 0) {
        // A zero timer: the next step comes once the events waiting now are handled.
        timer_ = startTimer(0);
    } else if (count == 0 && timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
}

void PacedIncubator::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_) incubateFor(stepMs);
}

}  // namespace holdara::views
