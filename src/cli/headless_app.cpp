/*
 * Builds an AppState for command use from the standard services. Options set manageLoginItem to
 * false, so construction only reads the login item.
 */
#include "cli/headless_app.h"

#include "app/broker_adapters.h"

namespace holdara::cli {

std::unique_ptr<AppState> makeHeadlessState(bool fidelityWebSession) {
    return std::make_unique<AppState>(
        standardAppServices({.fidelityWebSession = fidelityWebSession}),
        AppState::Options{.manageLoginItem = false});
}

}  // namespace holdara::cli
