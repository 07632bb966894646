#pragma once

#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace holdara {

// Runs `work` on a worker thread of the global pool and gives its result to
// the awaiting coroutine, or throws there what it threw (a future would hand
// over only a wrapped exception). The result is moved out, never copied: a
// future's result is read as a copy that shares its data with the future, and
// the first change on the awaiting thread would copy all of it there.
template <class Work>
QCoro::Task<std::invoke_result_t<Work>> offThread(Work work) {
    using Result = std::invoke_result_t<Work>;
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    // Named, not temporaries of the co_await: GCC 12 destroys some of those twice.
    QFuture<std::shared_ptr<Outcome>> running =
        QtConcurrent::run([work = std::move(work)]() mutable {
            auto done = std::make_shared<Outcome>();
            try {
                done->value.emplace(work());
            } catch (...) {
                done->error = std::current_exception();
            }
            return done;
        });
    const std::shared_ptr<Outcome> outcome = co_await running;
    if (outcome->error) std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

}  // namespace holdara
