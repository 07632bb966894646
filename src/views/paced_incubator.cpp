#include "views/paced_incubator.h"

#include <QQmlEngine>
#include <QTimerEvent>
#include <utility>

namespace holdara::views {

PacedIncubator::PacedIncubator(QQmlEngine& engine) {
    engine.setIncubationController(this);
}

void PacedIncubator::incubatingObjectCountChanged(int count) {
    if (count > 0 && timer_ == 0) {
        timer_ = startTimer(firstStepAfterMs, Qt::PreciseTimer);
        waitingForFirstStep_ = true;
    } else if (count == 0 && timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
}

void PacedIncubator::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_) return;
    if (std::exchange(waitingForFirstStep_, false)) {
        // A zero timer: each next step comes once the events waiting now are handled.
        killTimer(timer_);
        timer_ = startTimer(0);
    }
    incubateFor(stepMs);
}

}  // namespace holdara::views
