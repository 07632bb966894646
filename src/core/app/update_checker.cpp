/*
 * Runs the update check through the injected service, at start and then on a repeating timer, and
 * keeps the latest AppUpdateStatus and a checking flag. Each setter emits its signal only on a
 * real change. Overlapping checks are dropped rather than queued.
 */
#include "app/update_checker.h"

#include <QPointer>
#include <chrono>

#include "base/detach.h"
#include "base/failure_text.h"

namespace holdara {

UpdateChecker::UpdateChecker(std::shared_ptr<UpdateCheckService> service, TimerFactory makeTimer,
                             QObject* parent)
    : QObject(parent), service_(std::move(service)), makeTimer_(std::move(makeTimer)) {}

UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::start() {
    // A second start() keeps the first timer and starts no second first check.
    if (timer_) return;
    timer_ = makeTimer_();
    // The timer may fire after this object is gone, so its callback checks the QPointer first.
    QPointer<UpdateChecker> weak(this);
    timer_->start(std::chrono::seconds(qint64(interval)), std::chrono::seconds(60), [weak] {
        if (weak) detach(weak->check());
    });
    // Queued, the first check runs from the event loop after start() returns, not inside it.
    QMetaObject::invokeMethod(
        this, [this] { detach(check()); }, Qt::QueuedConnection);
}

QCoro::Task<void> UpdateChecker::check() {
    // A check asked for during another one returns at once; its caller sees the running check's
    // outcome.
    if (checking_) co_return;
    setChecking(true);
    setStatus(AppUpdateStatus::checking());
    std::exception_ptr failure;
    try {
        const AppUpdateStatus result = co_await service_->check();
        setStatus(result);
    } catch (...) {
        failure = std::current_exception();
    }
    // A thrown failure becomes a failed status carrying the failure's user-facing description.
    if (failure) setStatus(AppUpdateStatus::failed(failureDescription(failure)));
    setChecking(false);
}

void UpdateChecker::setStatus(const AppUpdateStatus& status) {
    if (status_ == status) return;
    status_ = status;
    Q_EMIT statusChanged();
}

void UpdateChecker::setChecking(bool checking) {
    if (checking_ == checking) return;
    checking_ = checking;
    Q_EMIT checkingChanged();
}

}  // namespace holdara
