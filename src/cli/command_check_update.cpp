#include <qcoro/qcorotask.h>

#include "base/blocking_wait.h"
#include "base/error.h"
#include "cli/command.h"
#include "update/app_update.h"

namespace holdara::cli {

namespace {

// Prints the status message; nothing is downloaded beyond what the check reads.
int checkUpdate(const QStringList& args) {
    if (!args.isEmpty()) return usageError();
    AppUpdateStatus status = AppUpdateStatus::idle();
    try {
        status = waitBlocking(AppUpdate::check());
    } catch (const Error& e) {
        status = AppUpdateStatus::failed(e.description());
    }
    out() << status.message() << '\n';
    return status.kind() == AppUpdateStatus::Kind::failed ? 1 : 0;
}

const CommandRegistrar registrar({"check-update", "", checkUpdate});

}  // namespace

}  // namespace holdara::cli
