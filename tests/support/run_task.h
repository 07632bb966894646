#pragma once

#include <chrono>

#include "base/blocking_wait.h"

namespace holdara::test {

// Runs a coroutine to its end; a task still running after `timeout` fails the
// test with an exception instead of hanging it.
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    return waitBlocking(std::move(task), timeout);
}

}  // namespace holdara::test
