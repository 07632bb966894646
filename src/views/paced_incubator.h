#pragma once

#include <QObject>
#include <QQmlIncubationController>

class QQmlEngine;

namespace holdara::views {

// Builds the QML objects an engine makes asynchronously (a Loader with
// `asynchronous`, a list's lines) a few milliseconds at a time, with the
// event loop's other work, painting included, in between: a long list is
// then made without a frame over budget. Qt Quick windows lend their own
// controller only to engines of QQmlApplicationEngine; the programs here make
// plain engines. Declare it after the engine it serves, so that it goes first.
class PacedIncubator : public QObject, public QQmlIncubationController {
public:
    // One step's work: a fifth of a 60 Hz frame, so that a step and the
    // drawing of what it built fit in one frame.
    static constexpr int stepMs = 3;
    // Before the first step: a window shown with the objects still to build
    // draws its first frame one update interval (5 ms in Qt) after showing;
    // building nothing until then keeps that frame short.
    static constexpr int firstStepAfterMs = 8;

    explicit PacedIncubator(QQmlEngine& engine);

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int timer_ = 0;
    bool waitingForFirstStep_ = false;
};

}  // namespace holdara::views
