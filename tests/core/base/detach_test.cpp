/*
 * Checks that detach lets a task run to its end unattended and logs one line under the captured
 * category, but only when a failure escapes the task.
 */
#include "base/detach.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QTimer>

#include "base/error.h"
#include "support/log_capture.h"

namespace holdara {
namespace {

using namespace std::chrono_literals;

// Waiting on a 1 ms timer makes the task finish from the event loop, after detach has returned.
QCoro::Task<void> finishLater(bool fail, bool& ended) {
    QTimer timer;
    timer.start(1ms);
    co_await timer;
    ended = true;
    if (fail) throw Error(QStringLiteral("the page went away"));
}

// Blocks in the event loop until the task sets ended.
void runUntil(const bool& ended) {
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(DetachTest, AFailureThatEscapesATaskLeftToRunIsLogged) {
    test::LogCapture log("holdara.base");
    bool ended = false;
    detach(finishLater(true, ended));
    runUntil(ended);
    // One more pass of events before counting, in case the report of the task's end is still
    // queued.
    QCoreApplication::processEvents();
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.lines().front().contains(QStringLiteral("the page went away")))
        << log.lines().front().toStdString();

    ended = false;
    detach(finishLater(false, ended));
    runUntil(ended);
    QCoreApplication::processEvents();
    // A task that ends without throwing adds no line.
    EXPECT_EQ(log.lines().size(), 1);
}

}  // namespace
}  // namespace holdara
