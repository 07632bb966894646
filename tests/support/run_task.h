#pragma once

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace holdara::test {

// Runs a coroutine to its end in a local event loop; fails the test with an
// exception when it has not ended within `timeout`.
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    QEventLoop loop;
    bool timedOut = false;
    QTimer::singleShot(timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr failure;
    auto wrapper = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                result = true;
            } else {
                result = co_await task;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        loop.quit();
    };
    auto running = wrapper();
    if (!result && !failure) loop.exec();
    if (timedOut && !result && !failure) throw std::runtime_error("task timed out");
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace holdara::test
