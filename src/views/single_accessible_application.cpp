#include "views/single_accessible_application.h"

#include <QtGlobal>

namespace holdara::views {

namespace {
constexpr const char* bridgeSwitch = "NO_AT_BRIDGE";
}  // namespace

SingleAccessibleApplication::SingleAccessibleApplication() {
    // One the user set stays as it is.
    if (qEnvironmentVariableIsSet(bridgeSwitch)) return;
    qputenv(bridgeSwitch, "1");
    active_ = true;
}

void SingleAccessibleApplication::done() {
    if (!active_) return;
    qunsetenv(bridgeSwitch);
    active_ = false;
}

}  // namespace holdara::views
