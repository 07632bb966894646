/*
 * Tests OneShot by scripting, for each case, awaits, success, failure, event-loop passes and
 * destruction against a probe coroutine, then checking what the waiter has seen after each step.
 * Only the first finish counts. An outcome set before the await is seen at once. One set during
 * the await reaches the waiter only from the event loop, and still does if the shot is destroyed
 * after finishing. A waiter whose shot is destroyed unfinished is never resumed.
 */
#include "base/one_shot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <coroutine>
#include <memory>
#include <vector>

#include "base/error.h"

namespace holdara {
namespace {

enum class Outcome { none, waiting, succeeded, failed };

// A coroutine that awaits the shot and records what it saw. Its frame is its
// own, so a waiter that is never resumed is still freed at the end.
struct Probe {
    // suspend_never at the start runs the probe straight up to its co_await, and suspend_always at
    // the end keeps the frame alive until ~Probe destroys it.
    struct promise_type {
        Probe get_return_object() {
            return Probe{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Any exception other than Error that escapes the probe ends the test process.
        void unhandled_exception() { std::terminate(); }
    };
    explicit Probe(std::coroutine_handle<promise_type> handle) : handle(handle) {}
    // Moving nulls the source's handle, so a Probe moved while the vector grows does not destroy
    // the frame twice.
    Probe(Probe&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    ~Probe() {
        if (handle) handle.destroy();
    }
    std::coroutine_handle<promise_type> handle;
};

// outcome and message are written through references, so they must outlive every resume; the test
// keeps both alive for the whole case.
Probe awaitShot(OneShot& shot, Outcome& outcome, QString& message) {
    outcome = Outcome::waiting;
    try {
        co_await shot;
        outcome = Outcome::succeeded;
    } catch (const Error& error) {
        outcome = Outcome::failed;
        message = error.description();
    }
}

enum class Action { await, succeed, fail, events, destroy };

struct Step {
    Action action;
    Outcome after;  // what the waiter has seen once the step is done
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

using enum Action;
using enum Outcome;

const Case cases[] = {
    {"succeeded before it is awaited", {{succeed, none}, {await, succeeded}}},
    {"failed before it is awaited", {{fail, none}, {await, failed}}},
    // Never resumed inside the call that finished it: only the event loop resumes.
    {"succeeded while awaited", {{await, waiting}, {succeed, waiting}, {events, succeeded}}},
    {"failed while awaited", {{await, waiting}, {fail, waiting}, {events, failed}}},
    {"first finish wins, a failure",
     {{await, waiting}, {fail, waiting}, {succeed, waiting}, {events, failed}}},
    {"first finish wins, a success", {{succeed, none}, {fail, none}, {await, succeeded}}},
    {"destroyed between finishing and resuming",
     {{await, waiting}, {fail, waiting}, {destroy, waiting}, {events, failed}}},
    {"destroyed unfinished", {{await, waiting}, {destroy, waiting}, {events, waiting}}},
    {"never finished", {{await, waiting}, {events, waiting}}},
};

TEST(OneShotTest, DeliversTheFirstOutcomeFromTheEventLoop) {
    for (const Case& c : cases) {
        auto shot = std::make_unique<OneShot>();
        Outcome outcome = none;
        QString message;
        std::vector<Probe> probes;
        for (const Step& step : c.steps) {
            switch (step.action) {
                case await:
                    // The probe runs at once to its co_await; if the shot is already done, it
                    // completes within this call.
                    probes.push_back(awaitShot(*shot, outcome, message));
                    break;
                case succeed:
                    shot->succeed();
                    break;
                case fail:
                    shot->fail(std::make_exception_ptr(Error(QStringLiteral("boom"))));
                    break;
                case events:
                    QCoreApplication::processEvents();
                    break;
                case destroy:
                    // Frees the shot while a waiter may still be suspended on it.
                    shot.reset();
                    break;
            }
            // int(step.action) names the step by its Action number.
            EXPECT_EQ(outcome, step.after) << c.name << ", step " << int(step.action);
        }
        if (outcome == failed) {
            EXPECT_EQ(message, QStringLiteral("boom")) << c.name;
        }
        // isDone must agree with the waiter: true exactly when it saw success or failure, and
        // false for a shot that never finished.
        if (shot) {
            EXPECT_EQ(shot->isDone(), outcome == succeeded || outcome == failed) << c.name;
        }
    }
}

}  // namespace
}  // namespace holdara
