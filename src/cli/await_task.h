#pragma once

#include <QEventLoop>
#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

namespace holdara::cli {

// Runs a task to its end in a local event loop and returns its result or
// rethrows its failure. (QCoro::waitFor never returns when the task throws.)
template <class T>
T awaitTask(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr failure;
    bool done = false;
    auto wrapper = [&]() -> QCoro::Task<void> {
        try {
            result = co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = wrapper();
    if (!done) loop.exec();
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
}

}  // namespace holdara::cli
