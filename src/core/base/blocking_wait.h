#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>

#include "base/error.h"

namespace holdara {

// Runs a coroutine to its end in a local event loop, for callers with no UI to
// keep alive (the command-line tool, tests). An exception of the task is
// rethrown here; a task still running after `timeout` throws Error.
template <class T>
T waitBlocking(QCoro::Task<T> task, std::optional<std::chrono::milliseconds> timeout = {}) {
    QEventLoop loop;
    bool finished = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr failure;
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                result = true;
            } else {
                result.emplace(co_await task);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        loop.quit();
    };
    auto running = runner();
    if (!finished) {
        if (timeout) QTimer::singleShot(*timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!finished) {
        throw Error(QCoreApplication::translate("BlockingWait", "The operation timed out."));
    }
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace holdara
