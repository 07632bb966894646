#include "base/detach.h"

#include "base/base_log.h"
#include "base/failure_text.h"

namespace holdara {

namespace {

// The task is a parameter, so it lives in this frame, which frees itself.
QCoro::Task<void> runLogged(QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcBase).noquote()
            << "A task left to run on its own failed:" << currentFailureLogText();
    }
}

}  // namespace

void detach(QCoro::Task<void> task) {
    Q_UNUSED(runLogged(std::move(task)));
}

}  // namespace holdara
