#pragma once

#include <QObject>
#include <memory>

#include <qcoro/qcorotask.h>

#include "app/app_services.h"
#include "update/app_update_status.h"

namespace holdara {

// Whether a newer version is on the download site: asked at start, every
// twelve hours after, and whenever the user asks; one check at a time.
class UpdateChecker : public QObject {
    Q_OBJECT

public:
    static constexpr double interval = 43200;

    UpdateChecker(std::shared_ptr<UpdateCheckService> service, TimerFactory makeTimer,
                  QObject* parent = nullptr);
    ~UpdateChecker() override;

    const AppUpdateStatus& status() const { return status_; }
    bool isChecking() const { return checking_; }

    // Checks now (from the event loop) and every interval after; once.
    void start();
    // A check asked for while one runs ends with it.
    QCoro::Task<void> check();

Q_SIGNALS:
    void statusChanged();
    void checkingChanged();

private:
    void setStatus(const AppUpdateStatus& status);
    void setChecking(bool checking);

    std::shared_ptr<UpdateCheckService> service_;
    TimerFactory makeTimer_;
    std::unique_ptr<RepeatingTimer> timer_;
    AppUpdateStatus status_;
    bool checking_ = false;
};

}  // namespace holdara
