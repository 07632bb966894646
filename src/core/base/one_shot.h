#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <exception>
#include <utility>

namespace holdara {

// An outcome that arrives once, success or failure, for one coroutine to
// await. The first finish wins; later ones are ignored. A waiter resumes from
// the event loop, never inside the call that finished it, so the finisher goes
// on undisturbed; the outcome travels with the waiter, so the OneShot may be
// gone by then. A OneShot destroyed unfinished never resumes its waiter.
class OneShot {
public:
    OneShot() = default;
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;

    void succeed() { finish(nullptr); }
    void fail(std::exception_ptr error) { finish(std::move(error)); }
    bool isDone() const { return done_; }

    class Awaiter {
    public:
        explicit Awaiter(OneShot& shot) : shot_(&shot) {}
        bool await_ready() noexcept {
            error_ = shot_->error_;
            return shot_->done_;
        }
        void await_suspend(std::coroutine_handle<> handle) noexcept {
            handle_ = handle;
            shot_->waiter_ = this;
        }
        void await_resume() const {
            if (error_) std::rethrow_exception(error_);
        }

    private:
        friend class OneShot;
        OneShot* shot_;
        std::exception_ptr error_;
        std::coroutine_handle<> handle_;
    };
    Awaiter operator co_await() { return Awaiter(*this); }

private:
    void finish(std::exception_ptr error) {
        if (done_) return;
        done_ = true;
        error_ = std::move(error);
        if (Awaiter* waiter = std::exchange(waiter_, nullptr)) {
            waiter->error_ = error_;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle = waiter->handle_] { handle.resume(); },
                Qt::QueuedConnection);
        }
    }

    bool done_ = false;
    std::exception_ptr error_;
    Awaiter* waiter_ = nullptr;
};

}  // namespace holdara
